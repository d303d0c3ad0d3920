#include "DemoDataGenerator.h"

#include "DateText.h"
#include "DemoLogo.h"
#include "SequenceStore.h"
#include "SqliteStatement.h"

#include <QDate>
#include <algorithm>
#include <array>
#include <functional>
#include <random>

namespace korva::server {

namespace {

//! Random numbers that are the same on every machine: std::mt19937's sequence is fixed by the
//! standard, its distributions are not, so the ranges are made here.
class SeededRandom {
public:
    explicit SeededRandom(quint32 seed)
        : m_engine(seed) {}

    //! A whole number from low to high, both included.
    qint64 between(qint64 low, qint64 high) {
        // The count of possible results, both ends included: 1 to 100 gives 100. high must not be
        // below low, since a high of low - 1 gives a span of 0 and the remainder below would
        // divide by zero.
        const auto span = static_cast<std::uint64_t>(high - low) + 1;
        const std::uint64_t wide = (static_cast<std::uint64_t>(m_engine()) << 32) | m_engine();
        // The remainder brings the 64-bit number into the span: with 1 to 100, a wide of 250
        // leaves 50 and the result is 51.
        return low + static_cast<qint64>(wide % span);
    }

    //! An amount in cents from low to high, as a number with two decimals.
    double amount(double low, double high) {
        // Drawing whole cents is what limits the result to two decimals: 50 to 20000 draws from
        // 5000 to 2000000, and 1234567 becomes 12345.67.
        return static_cast<double>(between(static_cast<qint64>(low * 100), static_cast<qint64>(high * 100))) /
               100.0;
    }

    // The list must hold at least one item, because an empty one would ask between() for 0 to -1.
    // The result refers into the list, which has to outlive it.
    template <typename T> const T& pick(const std::vector<T>& items) {
        return items.at(static_cast<std::size_t>(between(0, static_cast<qint64>(items.size()) - 1)));
    }

private:
    // Every call of between() advances the engine by two numbers, and amount() and pick() go
    // through between(). A draw added, dropped or moved therefore changes all the values drawn
    // after it.
    std::mt19937 m_engine;
};

// Names hold accented letters and are read with fromUtf8(); reading them with fromLatin1() would
// garble them. The same goes for the descriptions in the tables below.
struct Company {
    int code;
    const char* name;
};

// Head offices 1 and 2, the associated company 3 and the ordinary branches.
const std::vector<Company> companies{
    {1, "KORVA ALIMENTOS S/A"},
    {2, "KORVA LOGÍSTICA LTDA"},
    {3, "AGROPECUÁRIA SERRA AZUL S/A"},
    {11, "KORVA ALIMENTOS - FILIAL CHAPECÓ"},
    {12, "KORVA ALIMENTOS - FILIAL CONCÓRDIA"},
    {13, "KORVA ALIMENTOS - FILIAL XANXERÊ"},
    {21, "KORVA LOGÍSTICA - FILIAL ITAJAÍ"},
};

struct Branch {
    int head;
    int company;
    int number;
    // 1 sets company 3 apart from the ordinary branches, which carry 0; largeShape() gives
    // production lines only to branches with 0.
    int coligada;
};

const std::vector<Branch> branches{
    {1, 3, 5, 1}, {1, 11, 2, 0}, {1, 12, 3, 0}, {1, 13, 120, 0}, {2, 21, 2, 0},
};

// The tree is held in the dotted text alone: the parent is what stands before the last dot, and it
// needs a row of its own, because generate() derives the parent's code from that text without
// looking it up.
struct CostObject {
    const char* classificacao;
    const char* descricao;
};

const std::vector<CostObject> costObjects{
    {"1", "ADMINISTRAÇÃO"},
    {"1.01", "DIRETORIA"},
    {"1.01.001", "PRESIDÊNCIA"},
    {"1.01.002", "CONTROLADORIA"},
    {"1.02", "RECURSOS HUMANOS"},
    {"1.02.001", "DEPARTAMENTO PESSOAL"},
    {"1.02.002", "SEGURANÇA DO TRABALHO"},
    {"2", "PRODUÇÃO"},
    {"2.01", "ABATE"},
    {"2.01.001", "ABATE DE AVES"},
    {"2.01.002", "ABATE DE SUÍNOS"},
    {"2.02", "INDUSTRIALIZADOS"},
    {"2.02.001", "EMBUTIDOS"},
    {"2.02.002", "MIÚDOS"},
    {"3", "APOIO"},
    {"3.01", "MANUTENÇÃO"},
    {"3.01.001", "MANUTENÇÃO ELÉTRICA"},
    {"3.01.002", "MANUTENÇÃO MECÂNICA"},
    {"3.02", "UTILIDADES"},
    {"3.02.001", "CALDEIRA"},
    {"3.02.002", "REFRIGERAÇÃO"},
};

//! "1.01.001" is cost object 101001; its parent "1.01" is 101.
qint64 codeOf(const QString& classificacao) {
    // The fixed width of the parts keeps the codes distinct: one digit for the root, two for a
    // middle level, three for a leaf. A leaf of the large tree, such as 1.01.01.01.01.001, becomes
    // 101010101001, which needs 64 bits.
    return QString(classificacao).remove(QLatin1Char('.')).toLongLong();
}

struct Account {
    int code;
    const char* classificacao;
    const char* descricao;
    const char* tipoCusto; // nullptr: not a cost account
};

const std::vector<Account> accounts{
    {3101, "3.1.01.001", "MATÉRIA-PRIMA", "D"},
    {3102, "3.1.01.002", "MÃO DE OBRA DIRETA", "D"},
    {3103, "3.1.01.003", "EMBALAGENS", "D"},
    {3201, "3.2.01.001", "ENERGIA ELÉTRICA", "I"},
    {3202, "3.2.01.002", "DEPRECIAÇÃO", "I"},
    {3203, "3.2.01.003", "MATERIAL DE MANUTENÇÃO", "I"},
    {3204, "3.2.01.004", "SALÁRIOS ADMINISTRATIVOS", "I"},
    {3205, "3.2.01.005", "ALUGUÉIS", "I"},
    {4101, "4.1.01.001", "RECEITA DE VENDAS", nullptr},
    {1101, "1.1.01.001", "CAIXA GERAL", nullptr},
};

// Members and targets are named by classification and must occur in costObjects. The chain shows
// in 3.01.001, a target of group 1 and a member of group 3, whose target 3.02.001 is in turn a
// member of group 4; ordem has to rise along such a chain. The weights of each group in the table
// below add up to 100.
struct Group {
    int id;
    const char* descricao;
    int ordem;
    double percentual;
    std::vector<const char*> members;
    std::vector<std::pair<const char*, double>> targets; // cost object, weight
};

// Groups pass costs on in calculation order; an earlier group may feed a later group's members.
const std::vector<Group> groups{
    {1,
     "RATEIO ADMINISTRAÇÃO",
     1,
     100,
     {"1.01.001", "1.01.002"},
     {{"2.01.001", 40}, {"2.01.002", 30}, {"2.02.001", 20}, {"3.01.001", 10}}},
    {2,
     "RATEIO RECURSOS HUMANOS",
     2,
     100,
     {"1.02.001", "1.02.002"},
     {{"2.01.001", 50}, {"2.01.002", 30}, {"2.02.002", 20}}},
    {3,
     "RATEIO MANUTENÇÃO",
     3,
     90,
     {"3.01.001", "3.01.002"},
     {{"2.01.001", 35}, {"2.01.002", 35}, {"3.02.001", 30}}},
    {4,
     "RATEIO UTILIDADES",
     4,
     100,
     {"3.02.001", "3.02.002"},
     {{"2.01.001", 25}, {"2.01.002", 25}, {"2.02.001", 25}, {"2.02.002", 25}}},
    {5, "RATEIO INDUSTRIALIZADOS", 5, 50, {"2.02.002"}, {{"2.02.001", 100}}},
};

struct Line {
    int id;
    const char* descricao;
    int company;
    const char* tipoProcesso;
    const char* costObject;
};

const std::vector<Line> lines{
    {1, "LINHA ABATE DE AVES", 1, "M", "2.01.001"},         {2, "LINHA ABATE DE SUÍNOS", 11, "M", "2.01.002"},
    {3, "LINHA DE EMBUTIDOS", 1, "I", "2.02.001"},          {4, "LINHA DE MIÚDOS", 12, "C", "2.02.002"},
    {5, "LINHA DE EMBUTIDOS XANXERÊ", 13, "I", "2.02.001"},
};

// The rights stand in the order of the columns that follow the user's name in USUARIO_DIREITO, so
// their position matters.
struct User {
    const char* usuario;
    const char* nome;
    std::array<const char*, 3> rights; // NO_INSERT, NO_UPDATE, NO_DELETE; nullptr: NULL
    std::vector<int> companies;
};

const std::vector<User> users{
    {"KORVA", "ADMINISTRADOR KORVA", {"0", "0", "0"}, {1, 2, 3, 11, 12, 13, 21}},
    {"CONSULTA", "USUÁRIO DE CONSULTA", {"0", "1", "0"}, {1, 11, 12}},
    {"VISITANTE", "USUÁRIO VISITANTE", {nullptr, nullptr, nullptr}, {2, 21}},
};

// Months of postings and production, all in 2024 so that the data does not depend on today.
constexpr int demoYear = 2024;
// Postings and production run from January to June, so they go on beyond the last period, which is
// April.
constexpr int demoMonths = 6;

// A period covers one whole calendar month of demoYear. costingSteps() refers to the ids by
// number, so renumbering a period means changing the steps as well.
struct Period {
    qint64 id;
    int company;
    int month;
};

// Periods of company 1 (January closed, February calculated, March and April open), one of company
// 2, and January of the associated company 3, calculated: it is costed in its own periods.
// company 2.
const std::vector<Period> periods{{1, 1, 1}, {2, 1, 2}, {3, 1, 3}, {4, 1, 4}, {5, 2, 1}, {6, 3, 1}};

QString dayText(int year, int month, int day) {
    return dateToText(QDateTime(QDate(year, month, day), QTime(0, 0)));
}

// The length of the month comes from the calendar, so February 2024 ends on "2024-02-29 00:00:00".
QString lastDayText(int year, int month) {
    return dayText(year, month, QDate(year, month, 1).daysInMonth());
}

//! What a data set holds besides its postings and production, in owned rows: the demo's tables as
//! they stand, or the large set built from the demo's by rule.
struct Shape {
    struct CostObjectRow {
        QString classificacao;
        QString descricao;
    };
    struct GroupRow {
        qint64 id;
        QString descricao;
        int ordem;
        double percentual;
        std::vector<qint64> members;
        std::vector<std::pair<qint64, double>> targets;
    };
    struct LineRow {
        qint64 id;
        QString descricao;
        int company;
        QString tipoProcesso;
        qint64 costObject;
    };

    struct CompanyRow {
        int code;
        QString name;
    };

    std::vector<CompanyRow> companies;
    std::vector<Branch> branches;
    // Parents come before their children in both data sets, and generate() inserts in this order.
    std::vector<CostObjectRow> costObjects;
    std::vector<qint64> postingLeaves; // the cost objects that postings go to
    std::vector<GroupRow> groups;
    std::vector<LineRow> lines;
    std::vector<Period> periods;
    // The position in this list, not the company code, sets where a company's window of leaves
    // starts, so reordering it moves the postings to other cost objects.
    std::vector<int> postingCompanies;
    // Counted from January: 3 means January to March.
    int months = 0;
    //! How many consecutive posting leaves each company posts to (all of them when 0), so that a
    //! branch works with its own departments rather than with every cost object of the group.
    std::size_t leavesPerCompany = 0;
};

// Copies the constant tables into owned rows and replaces classifications by codes. It draws no
// random numbers, so for the demo the first draw is made by generate() itself.
Shape demoShape() {
    Shape shape;
    for (const Company& company : companies)
        shape.companies.push_back({company.code, QString::fromUtf8(company.name)});
    shape.branches = branches;
    for (const CostObject& object : costObjects) {
        const QString classificacao = QString::fromLatin1(object.classificacao);
        shape.costObjects.push_back({classificacao, QString::fromUtf8(object.descricao)});
        // Two dots mean the third level, the lowest of the demo's tree: 1.01 has one dot and is
        // passed over, 1.01.001 has two. Twelve leaves result.
        if (classificacao.count(QLatin1Char('.')) == 2)
            shape.postingLeaves.push_back(codeOf(classificacao));
    }
    for (const Group& group : groups) {
        Shape::GroupRow row{group.id, QString::fromUtf8(group.descricao), group.ordem, group.percentual, {},
                            {}};
        for (const char* member : group.members)
            row.members.push_back(codeOf(QString::fromLatin1(member)));
        for (const auto& [target, weight] : group.targets)
            row.targets.emplace_back(codeOf(QString::fromLatin1(target)), weight);
        shape.groups.push_back(std::move(row));
    }
    for (const Line& line : lines)
        shape.lines.push_back({line.id, QString::fromUtf8(line.descricao), line.company,
                               QString::fromLatin1(line.tipoProcesso),
                               codeOf(QString::fromLatin1(line.costObject))});
    shape.periods = periods;
    for (const Company& company : companies)
        shape.postingCompanies.push_back(company.code);
    shape.months = demoMonths;
    return shape;
}

// The large set's tree: four roots, then 4, 4, 4 and 4 children each, then 5 leaves each: 6,484
// cost objects on six levels, 5,120 of them leaves.
constexpr std::array<int, 5> largeFanOut{4, 4, 4, 4, 5};
constexpr int largeGroups = 50;
// Groups times members, here 500, must not exceed the 3,840 service leaves of the tree, or the
// at() in largeShape() throws.
constexpr int largeMembersPerGroup = 10;
constexpr int largeBranches = 20; // ordinary branches of head office 1

// Appends the whole tree to the shape and sorts its leaves into two lists: 1,280 under PRODUÇÃO
// and 3,840 under the other three roots. The lists follow the tree's order, on which largeShape()
// relies when it cuts groups out of them.
void addLargeTree(Shape& shape, std::vector<qint64>& serviceLeaves, std::vector<qint64>& productionLeaves) {
    const std::array<const char*, 4> roots{"ADMINISTRAÇÃO", "PRODUÇÃO", "APOIO", "COMERCIAL"};
    // Depth first, so that the classification order is the tree's order.
    std::function<void(const QString&, const QString&, std::size_t)> addChildren =
        [&](const QString& parent, const QString& rootName, std::size_t depth) {
            const int fanOut = largeFanOut.at(depth);
            for (int child = 1; child <= fanOut; ++child) {
                // The last entry of largeFanOut describes the leaves, so depth 4 ends the
                // recursion; going on would read past the array and throw.
                const bool leaf = depth + 1 == largeFanOut.size();
                // Numbers are padded with zeros, child 3 becoming 03, or 003 for a leaf. The
                // padding keeps text order equal to tree order and lets codeOf() give distinct
                // codes.
                const QString classificacao =
                    parent + QLatin1Char('.') +
                    QStringLiteral("%1").arg(child, leaf ? 3 : 2, 10, QLatin1Char('0'));
                shape.costObjects.push_back({classificacao, (leaf ? QStringLiteral("CENTRO DE CUSTO ")
                                                                  : rootName + QLatin1Char(' ')) +
                                                                classificacao});
                if (leaf) {
                    // The root's name, passed down unchanged, picks the list. The text compared
                    // here must match the entry in roots, or productionLeaves stays empty and
                    // largeShape() has nothing to pick from.
                    const qint64 code = codeOf(classificacao);
                    shape.postingLeaves.push_back(code);
                    (rootName == QStringLiteral("PRODUÇÃO") ? productionLeaves : serviceLeaves)
                        .push_back(code);
                } else {
                    addChildren(classificacao, rootName, depth + 1);
                }
            }
        };
    for (std::size_t root = 0; root < roots.size(); ++root) {
        const QString classificacao = QString::number(root + 1);
        const QString name = QString::fromUtf8(roots.at(root));
        shape.costObjects.push_back({classificacao, name});
        // Depth 0 stands for the children of a root, not for the root itself, which has no entry
        // in largeFanOut.
        addChildren(classificacao, name, 0);
    }
}

// Builds the large set in steps that feed each other: the tree gives the leaves, a draw of
// production leaves gives the line objects, and both groups and lines then use those. It draws
// from the generator that generate() goes on with, so a change here also changes the amounts and
// postings.
Shape largeShape(SeededRandom& random) {
    Shape shape;
    for (const Company& company : companies)
        shape.companies.push_back({company.code, QString::fromUtf8(company.name)});
    shape.branches = branches;
    // The demo's three ordinary branches of head office 1 (11 to 13) and seventeen more, companies
    // 31 to 47 numbered 4 to 20.
    for (int number = 4; number <= largeBranches; ++number) {
        // Codes from 31 up stay clear of those in the companies table, the highest of which is 21.
        const int code = 27 + number;
        shape.companies.push_back({code, QStringLiteral("KORVA ALIMENTOS - FILIAL %1").arg(number)});
        shape.branches.push_back({1, code, number, 0});
    }
    std::vector<qint64> serviceLeaves;
    std::vector<qint64> productionLeaves;
    addLargeTree(shape, serviceLeaves, productionLeaves);

    // The production lines' cost objects, which the groups' costs end up on.
    std::vector<qint64> lineObjects;
    // Repeats are drawn again until 24 different objects are found, so the loop needs at least 24
    // production leaves to end; the tree has 1,280.
    while (lineObjects.size() < 24) {
        const qint64 object = random.pick(productionLeaves);
        if (std::find(lineObjects.begin(), lineObjects.end(), object) == lineObjects.end())
            lineObjects.push_back(object);
    }

    // Chained groups: each group's targets are two members of the next group and two cost objects
    // of production lines, so that cost travels down the calculation order to the lines; every
    // fifth group keeps a part.
    for (int g = 0; g < largeGroups; ++g) {
        // g counts from 0, while ids and calculation order count from 1. The 80 percent falls on g
        // = 4, 9 and so on, which are groups 5, 10 and up to 50.
        Shape::GroupRow group{g + 1, QStringLiteral("RATEIO %1").arg(g + 1, 2, 10, QLatin1Char('0')),
                              g + 1, g % 5 == 4 ? 80.0 : 100.0,
                              {},    {}};
        // Each group takes the next ten service leaves, group 1 those at 0 to 9 and group 50 those
        // at 490 to 499, so no cost object belongs to two groups.
        for (int m = 0; m < largeMembersPerGroup; ++m)
            group.members.push_back(serviceLeaves.at(static_cast<std::size_t>(g * largeMembersPerGroup + m)));
        // Group 1 targets the leaves at 10 and 11, the first two members of group 2. The last
        // group has no successor and gets all four targets from the line objects.
        if (g + 1 < largeGroups) {
            for (int m = 0; m < 2; ++m)
                group.targets.emplace_back(
                    serviceLeaves.at(static_cast<std::size_t>((g + 1) * largeMembersPerGroup + m)), 1.0);
        }
        // A target already in the group is drawn again, so a group never names the same target
        // twice. The 24 line objects always leave enough to choose from.
        while (group.targets.size() < 4) {
            const qint64 target = random.pick(lineObjects);
            if (std::none_of(group.targets.begin(), group.targets.end(),
                             [&](const auto& existing) { return existing.first == target; }))
                group.targets.emplace_back(target, static_cast<double>(random.between(1, 5)));
        }
        shape.groups.push_back(std::move(group));
    }

    // Two lines per producing company on production cost objects, the processes in turn; a third line
    // of the head office shares its first line's cost object.
    const std::array<const char*, 3> processes{"M", "I", "C"};
    qint64 lineId = 0;
    // Starts with head office 1 itself; the loop adds companies 11 to 13 and 31 to 47, making 21.
    // Company 3 falls out by its coligada, company 21 by its head.
    std::vector<int> producing{1};
    for (const Branch& branch : shape.branches)
        if (branch.head == 1 && branch.coligada == 0)
            producing.push_back(branch.company);
    for (const int company : producing) {
        for (int l = 0; l < 2; ++l) {
            ++lineId;
            shape.lines.push_back({lineId, QStringLiteral("LINHA %1 DA EMPRESA %2").arg(l + 1).arg(company),
                                   company,
                                   QString::fromLatin1(processes.at(static_cast<std::size_t>(lineId % 3))),
                                   random.pick(lineObjects)});
        }
    }
    shape.lines.push_back({++lineId, QStringLiteral("LINHA 3 DA EMPRESA 1"), 1, QStringLiteral("I"),
                           shape.lines.front().costObject});

    // January of head office 1 is calculated when the set is made; February is open; the associated
    // company has a period of its own.
    shape.periods = {{1, 1, 1}, {2, 1, 2}, {3, 3, 1}};
    for (const Shape::CompanyRow& company : shape.companies)
        shape.postingCompanies.push_back(company.code);
    shape.months = 3;
    // Should stay within the number of posting leaves, 5,120 here; a larger window would wrap
    // round onto leaves it already holds.
    shape.leavesPerCompany = 1536;
    return shape;
}

} // namespace

DemoDataGenerator::DemoDataGenerator(sqlite3* db, quint32 seed)
    : m_db(db)
    , m_seed(seed) {}

// The steps are meant to run in the order listed, and the number in each is a period id from the
// shape. In the demo, period 1 is costed and then closed, 2 and 6 are costed, and 3 to 5 are left
// alone.
std::vector<DemoDataGenerator::CostingStep> DemoDataGenerator::costingSteps(DataSet data) {
    const QString package = QStringLiteral("KORVA_CST.PKG_APURACAO_CUSTO.");
    switch (data) {
    case DataSet::Empty:
        break;
    case DataSet::Demo:
        return {{package + QStringLiteral("APURAR_CUSTO"), 1},
                {package + QStringLiteral("FECHAR_APURACAO"), 1},
                {package + QStringLiteral("APURAR_CUSTO"), 2},
                {package + QStringLiteral("APURAR_CUSTO"), 6}};
    case DataSet::Large:
        return {{package + QStringLiteral("APURAR_CUSTO"), 1}};
    }
    // Reached for the empty set, which has no periods and so no steps.
    return {};
}

// Writes the chosen set table by table, numbering rows from 1, so it expects tables without rows
// and the schemas attached under their names. It starts no transaction itself: unless the caller
// has one open, SQLite commits each insert separately, which is slow for a large ledger.
// largePostings counts only for the large set.
void DemoDataGenerator::generate(DataSet data, qint64 largePostings) {
    SeededRandom random(m_seed);
    // The shape must be built before anything else is drawn, since largeShape() uses the same
    // generator.
    const Shape shape = data == DataSet::Large ? largeShape(random) : demoShape();

    // Like most inserts here it names no columns, so the values go by position and must match the
    // table's column order and number exactly.
    SqliteStatement empresa(m_db, QStringLiteral("INSERT INTO KORVA_FIS.EMPRESA VALUES (?, ?, ?)"));
    for (const Shape::CompanyRow& company : shape.companies) {
        empresa.bindInt(1, company.code);
        empresa.bindText(2, company.name);
        // Only head office 1 gets a logo. The null is bound explicitly for the others, so that a
        // row does not depend on what the row before left bound.
        if (company.code == 1)
            empresa.bindBlob(3, DemoLogo::bitmap());
        else
            empresa.bindNull(3);
        empresa.execute();
    }
    SqliteStatement filial(m_db, QStringLiteral("INSERT INTO KORVA_FIS.FILIAL VALUES (?, ?, ?, ?)"));
    for (const Branch& branch : shape.branches) {
        filial.bindInt(1, branch.head);
        filial.bindInt(2, branch.company);
        filial.bindInt(3, branch.number);
        filial.bindInt(4, branch.coligada);
        filial.execute();
    }

    SqliteStatement objeto(m_db, QStringLiteral("INSERT INTO KORVA_GER.OBJETO_CUSTO VALUES (?, ?, ?, ?)"));
    for (const Shape::CostObjectRow& object : shape.costObjects) {
        // The parent's code comes from the text before the last dot: 1.01.001 gives 1.01 and so
        // 101. A root has no dot, lastIndexOf() returns -1, and the parent stays null.
        const qsizetype lastDot = object.classificacao.lastIndexOf(QLatin1Char('.'));
        objeto.bindInt(1, codeOf(object.classificacao));
        if (lastDot < 0)
            objeto.bindNull(2);
        else
            objeto.bindInt(2, codeOf(object.classificacao.left(lastDot)));
        objeto.bindText(3, object.classificacao);
        objeto.bindText(4, object.descricao);
        objeto.execute();
    }

    SqliteStatement conta(m_db,
                          QStringLiteral("INSERT INTO KORVA_FIS.CONTA_CONTABIL VALUES (?, ?, ?, ?, ?)"));
    // Filled while the accounts are inserted and drawn from by the postings further down: eight
    // cost accounts and two others. Neither list may end up empty, because pick() needs an item.
    std::vector<int> costAccounts;
    std::vector<int> otherAccounts;
    for (const Account& account : accounts) {
        conta.bindInt(1, account.code);
        conta.bindText(2, QString::number(account.code));
        conta.bindText(3, QString::fromLatin1(account.classificacao));
        conta.bindText(4, QString::fromUtf8(account.descricao));
        conta.bindText(5, account.tipoCusto ? QString::fromLatin1(account.tipoCusto) : QString());
        conta.execute();
        (account.tipoCusto ? costAccounts : otherAccounts).push_back(account.code);
    }

    SqliteStatement grupo(m_db, QStringLiteral("INSERT INTO KORVA_CST.GRUPO_RATEIO VALUES (?, ?, ?, ?)"));
    SqliteStatement membro(m_db, QStringLiteral("INSERT INTO KORVA_CST.GRUPO_RATEIO_MEMBRO VALUES (?, ?)"));
    SqliteStatement destino(m_db,
                            QStringLiteral("INSERT INTO KORVA_CST.GRUPO_RATEIO_DESTINO VALUES (?, ?, ?)"));
    for (const Shape::GroupRow& group : shape.groups) {
        grupo.bindInt(1, group.id);
        grupo.bindText(2, group.descricao);
        grupo.bindInt(3, group.ordem);
        grupo.bindDouble(4, group.percentual);
        grupo.execute();
        for (const qint64 member : group.members) {
            membro.bindInt(1, group.id);
            membro.bindInt(2, member);
            membro.execute();
        }
        for (const auto& [target, weight] : group.targets) {
            destino.bindInt(1, group.id);
            destino.bindInt(2, target);
            destino.bindDouble(3, weight);
            destino.execute();
        }
    }

    const int months = shape.months;
    SqliteStatement linha(m_db,
                          QStringLiteral("INSERT INTO KORVA_PCP.LINHA_PRODUCAO VALUES (?, ?, ?, ?, ?)"));
    SqliteStatement producao(m_db, QStringLiteral("INSERT INTO KORVA_PCP.PRODUCAO VALUES (?, ?, ?, ?)"));
    // Runs on across lines and months, so that each production record has its own id.
    qint64 idProducao = 0;
    for (const Shape::LineRow& line : shape.lines) {
        linha.bindInt(1, line.id);
        linha.bindText(2, line.descricao);
        linha.bindInt(3, line.company);
        linha.bindText(4, line.tipoProcesso);
        linha.bindInt(5, line.costObject);
        linha.execute();
        // One record per working day.
        for (int month = 1; month <= months; ++month) {
            const QDate first(demoYear, month, 1);
            for (int day = 1; day <= first.daysInMonth(); ++day) {
                // Qt counts Monday as 1, so 6 and 7 are the weekend. Holidays are not considered:
                // January 2024 gives 23 records per line, the 1st among them.
                if (QDate(demoYear, month, day).dayOfWeek() > 5)
                    continue;
                producao.bindInt(1, ++idProducao);
                producao.bindInt(2, line.id);
                producao.bindText(3, dayText(demoYear, month, day));
                producao.bindDouble(4, random.amount(8000, 25000));
                producao.execute();
            }
        }
    }

    // Cost bases per unit and month: odd months carry plan figures, even months only the actual
    // ones, so that both columns of each pair are used.
    SqliteStatement base(
        m_db, QStringLiteral("INSERT INTO KORVA_CST.BASE_CUSTO VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    SqliteStatement baseLinha(
        m_db, QStringLiteral("INSERT INTO KORVA_CST.BASE_CUSTO_LINHA VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
    // The companies that have lines, each once and in ascending order, so that the ids of the cost
    // bases follow the company codes. For the demo these are 1, 11, 12 and 13, which makes 24 rows
    // over six months.
    std::vector<int> units;
    for (const Shape::LineRow& line : shape.lines)
        if (std::find(units.begin(), units.end(), line.company) == units.end())
            units.push_back(line.company);
    std::sort(units.begin(), units.end());
    qint64 idBase = 0;
    for (const int unit : units) {
        for (int month = 1; month <= months; ++month) {
            const bool withPlan = month % 2 == 1;
            base.bindInt(1, ++idBase);
            base.bindInt(2, unit);
            base.bindText(3, dayText(demoYear, month, 1));
            base.bindText(4, lastDayText(demoYear, month));
            // Plan figures go to columns 5, 7 and 9, each followed by its actual figure. The value
            // is an argument and is therefore drawn in even months too, though null is bound then;
            // moving the draw inside would shift all later numbers.
            const auto planOrNull = [&](int index, double value) {
                if (withPlan)
                    base.bindDouble(index, value);
                else
                    base.bindNull(index);
            };
            planOrNull(5, 22);
            base.bindDouble(6, static_cast<double>(random.between(19, 23)));
            planOrNull(7, random.amount(150000, 200000));
            base.bindDouble(8, random.amount(140000, 210000));
            planOrNull(9, random.amount(60000, 90000));
            base.bindDouble(10, random.amount(55000, 95000));
            base.execute();
            for (const Shape::LineRow& line : shape.lines) {
                // Lines of process M get no base of their own. In the demo, company 11 has only
                // such a line, so its bases stand without any line rows.
                if (line.company != unit || line.tipoProcesso == QStringLiteral("M"))
                    continue;
                // Ties the line's figures to the unit's base inserted just above, so this loop has
                // to stay behind base.execute().
                baseLinha.bindInt(1, idBase);
                baseLinha.bindInt(2, line.id);
                // Unlike the unit's figures, a line's plan amounts are drawn only in the months
                // that have a plan.
                if (withPlan) {
                    baseLinha.bindDouble(3, 21);
                    baseLinha.bindDouble(5, random.amount(50000, 80000));
                    baseLinha.bindDouble(7, random.amount(20000, 40000));
                } else {
                    baseLinha.bindNull(3);
                    baseLinha.bindNull(5);
                    baseLinha.bindNull(7);
                }
                baseLinha.bindDouble(4, static_cast<double>(random.between(18, 22)));
                baseLinha.bindDouble(6, random.amount(45000, 85000));
                baseLinha.bindDouble(8, random.amount(18000, 42000));
                baseLinha.execute();
            }
        }
    }

    // Ledger postings: mostly on cost accounts, a few on others that costing must leave out.
    const std::vector<int>& postingCompanies = shape.postingCompanies;
    const std::vector<qint64>& leaves = shape.postingLeaves;
    const auto leafCount = static_cast<qint64>(leaves.size());
    // A width of 0 in the shape stands for all leaves, as in the demo, where every company posts
    // to all twelve.
    const qint64 leavesPerCompany =
        shape.leavesPerCompany == 0 ? leafCount : static_cast<qint64>(shape.leavesPerCompany);
    const qint64 postings = data == DataSet::Large ? largePostings : 3360;
    SqliteStatement lancamento(
        m_db, QStringLiteral("INSERT INTO KORVA_FIS.LANCAMENTO_CONTABIL VALUES (?, ?, ?, ?, ?, ?, ?)"));
    const QString historico = QStringLiteral("LANÇAMENTO ");
    // The day texts are made once, rather than for every posting. Entry 0 stays empty so that the
    // month number serves as the index.
    std::vector<std::vector<QString>> days(static_cast<std::size_t>(months) + 1);
    for (int month = 1; month <= months; ++month)
        for (int day = 1; day <= QDate(demoYear, month, 1).daysInMonth(); ++day)
            days.at(static_cast<std::size_t>(month)).push_back(dayText(demoYear, month, day));
    for (qint64 id = 1; id <= postings; ++id) {
        const int month = static_cast<int>(random.between(1, months));
        const QString& day = random.pick(days.at(static_cast<std::size_t>(month)));
        // 95 of the 100 equally likely numbers choose a cost account, so about one posting in
        // twenty goes to one of the two other accounts.
        const bool costAccount = random.between(1, 100) <= 95;
        // The index is drawn rather than the code, because it also fixes the company's offset into
        // the leaves.
        const auto companyIndex = random.between(0, static_cast<qint64>(postingCompanies.size()) - 1);
        const int account = random.pick(costAccount ? costAccounts : otherAccounts);
        // A company's leaves are a window of the tree's leaves, starting at an offset of its own.
        const qint64 offset = shape.leavesPerCompany == 0 ? 0 : companyIndex * 211;
        // The remainder lets a window run past the end and continue at the first leaf. In the
        // large set the company at index 23 starts at 4853; a draw of 1000 gives 5853, which
        // becomes leaf 733.
        const qint64 leaf = (offset + random.between(0, leavesPerCompany - 1)) % leafCount;
        lancamento.bindInt(1, id);
        lancamento.bindInt(2, postingCompanies.at(static_cast<std::size_t>(companyIndex)));
        lancamento.bindText(3, day);
        lancamento.bindInt(4, account);
        lancamento.bindInt(5, leaves.at(static_cast<std::size_t>(leaf)));
        lancamento.bindDouble(6, random.amount(50, 20000));
        lancamento.bindText(7, historico + QString::number(id));
        lancamento.execute();
    }

    SqliteStatement usuario(m_db, QStringLiteral("INSERT INTO KORVA.USUARIO VALUES (?, ?)"));
    SqliteStatement direito(m_db, QStringLiteral("INSERT INTO KORVA.USUARIO_DIREITO VALUES (?, ?, ?, ?)"));
    SqliteStatement permissao(m_db, QStringLiteral("INSERT INTO KORVA.USUARIO_EMPRESA VALUES (?, ?)"));
    for (const User& user : users) {
        usuario.bindText(1, QString::fromLatin1(user.usuario));
        usuario.bindText(2, QString::fromUtf8(user.nome));
        usuario.execute();
        direito.bindText(1, QString::fromLatin1(user.usuario));
        // Parameter 1 is the user, so right 0 goes to parameter 2. A missing right is stored as
        // null and stays distinct from a 0.
        for (int right = 0; right < 3; ++right) {
            const char* value = user.rights.at(static_cast<std::size_t>(right));
            if (value)
                direito.bindInt(right + 2, QByteArray(value).toInt());
            else
                direito.bindNull(right + 2);
        }
        direito.execute();
        // In the large set KORVA may use every company, the added branches 31 to 47 included; the
        // other users keep the list from the table.
        std::vector<int> permitted = user.companies;
        if (data == DataSet::Large && QByteArray(user.usuario) == "KORVA")
            permitted = postingCompanies;
        for (const int company : permitted) {
            permissao.bindText(1, QString::fromLatin1(user.usuario));
            permissao.bindInt(2, company);
            permissao.execute();
        }
    }

    // The columns are named here because only four are given; the rest take the defaults of the
    // table.
    SqliteStatement apuracao(m_db,
                             QStringLiteral("INSERT INTO KORVA_CST.APURACAO_CUSTO "
                                            "(ID_APURACAO_CUSTO, CODIGO_EMPRESA, DATA_INICIAL, DATA_FINAL) "
                                            "VALUES (?, ?, ?, ?)"));
    qint64 lastPeriod = 0;
    for (const Period& period : shape.periods) {
        apuracao.bindInt(1, period.id);
        apuracao.bindInt(2, period.company);
        apuracao.bindText(3, dayText(demoYear, period.month, 1));
        apuracao.bindText(4, lastDayText(demoYear, period.month));
        apuracao.execute();
        lastPeriod = std::max(lastPeriod, period.id);
    }
    // The periods carry fixed ids that were not taken from the sequence, so it is handed the
    // highest one, 6 for the demo and 3 for the large set.
    SequenceStore(m_db).restart(QStringLiteral("KORVA_CST.SQ_APURACAO_CUSTO"), lastPeriod);
}

} // namespace korva::server
