#include "DemoDataGenerator.h"

#include "DateText.h"
#include "DemoLogo.h"
#include "SequenceStore.h"
#include "SqliteStatement.h"

#include <QDate>
#include <array>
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
        const auto span = static_cast<std::uint64_t>(high - low) + 1;
        const std::uint64_t wide = (static_cast<std::uint64_t>(m_engine()) << 32) | m_engine();
        return low + static_cast<qint64>(wide % span);
    }

    //! An amount in cents from low to high, as a number with two decimals.
    double amount(double low, double high) {
        return static_cast<double>(between(static_cast<qint64>(low * 100), static_cast<qint64>(high * 100))) /
               100.0;
    }

    template <typename T> const T& pick(const std::vector<T>& items) {
        return items.at(static_cast<std::size_t>(between(0, static_cast<qint64>(items.size()) - 1)));
    }

private:
    std::mt19937 m_engine;
};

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
    int coligada;
};

const std::vector<Branch> branches{
    {1, 3, 5, 1}, {1, 11, 2, 0}, {1, 12, 3, 0}, {1, 13, 120, 0}, {2, 21, 2, 0},
};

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
constexpr int demoMonths = 6;

struct Period {
    qint64 id;
    int company;
    int month;
};

// Periods of company 1 (January closed, February calculated, March and April open) and one of
// company 2.
const std::vector<Period> periods{{1, 1, 1}, {2, 1, 2}, {3, 1, 3}, {4, 1, 4}, {5, 2, 1}};

QString dayText(int year, int month, int day) {
    return dateToText(QDateTime(QDate(year, month, day), QTime(0, 0)));
}

QString lastDayText(int year, int month) {
    return dayText(year, month, QDate(year, month, 1).daysInMonth());
}

} // namespace

DemoDataGenerator::DemoDataGenerator(sqlite3* db, quint32 seed)
    : m_db(db)
    , m_seed(seed) {}

std::vector<DemoDataGenerator::CostingStep> DemoDataGenerator::demoCostingSteps() {
    const QString package = QStringLiteral("KORVA_CST.PKG_APURACAO_CUSTO.");
    return {{package + QStringLiteral("APURAR_CUSTO"), 1},
            {package + QStringLiteral("FECHAR_APURACAO"), 1},
            {package + QStringLiteral("APURAR_CUSTO"), 2}};
}

void DemoDataGenerator::generate(DataSet data, qint64 largePostings) {
    SeededRandom random(m_seed);

    SqliteStatement empresa(m_db, QStringLiteral("INSERT INTO KORVA_FIS.EMPRESA VALUES (?, ?, ?)"));
    for (const Company& company : companies) {
        empresa.bindInt(1, company.code);
        empresa.bindText(2, QString::fromUtf8(company.name));
        if (company.code == 1)
            empresa.bindBlob(3, DemoLogo::bitmap());
        else
            empresa.bindNull(3);
        empresa.execute();
    }
    SqliteStatement filial(m_db, QStringLiteral("INSERT INTO KORVA_FIS.FILIAL VALUES (?, ?, ?, ?)"));
    for (const Branch& branch : branches) {
        filial.bindInt(1, branch.head);
        filial.bindInt(2, branch.company);
        filial.bindInt(3, branch.number);
        filial.bindInt(4, branch.coligada);
        filial.execute();
    }

    SqliteStatement objeto(m_db, QStringLiteral("INSERT INTO KORVA_GER.OBJETO_CUSTO VALUES (?, ?, ?, ?)"));
    std::vector<qint64> leaves;
    for (const CostObject& object : costObjects) {
        const QString classificacao = QString::fromLatin1(object.classificacao);
        const qsizetype lastDot = classificacao.lastIndexOf(QLatin1Char('.'));
        objeto.bindInt(1, codeOf(classificacao));
        if (lastDot < 0)
            objeto.bindNull(2);
        else
            objeto.bindInt(2, codeOf(classificacao.left(lastDot)));
        objeto.bindText(3, classificacao);
        objeto.bindText(4, QString::fromUtf8(object.descricao));
        objeto.execute();
        if (classificacao.count(QLatin1Char('.')) == 2)
            leaves.push_back(codeOf(classificacao));
    }

    SqliteStatement conta(m_db,
                          QStringLiteral("INSERT INTO KORVA_FIS.CONTA_CONTABIL VALUES (?, ?, ?, ?, ?)"));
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
    for (const Group& group : groups) {
        grupo.bindInt(1, group.id);
        grupo.bindText(2, QString::fromUtf8(group.descricao));
        grupo.bindInt(3, group.ordem);
        grupo.bindDouble(4, group.percentual);
        grupo.execute();
        for (const char* member : group.members) {
            membro.bindInt(1, group.id);
            membro.bindInt(2, codeOf(QString::fromLatin1(member)));
            membro.execute();
        }
        for (const auto& [target, weight] : group.targets) {
            destino.bindInt(1, group.id);
            destino.bindInt(2, codeOf(QString::fromLatin1(target)));
            destino.bindDouble(3, weight);
            destino.execute();
        }
    }

    const int months = data == DataSet::Large ? 12 : demoMonths;
    SqliteStatement linha(m_db,
                          QStringLiteral("INSERT INTO KORVA_PCP.LINHA_PRODUCAO VALUES (?, ?, ?, ?, ?)"));
    SqliteStatement producao(m_db, QStringLiteral("INSERT INTO KORVA_PCP.PRODUCAO VALUES (?, ?, ?, ?)"));
    qint64 idProducao = 0;
    for (const Line& line : lines) {
        linha.bindInt(1, line.id);
        linha.bindText(2, QString::fromUtf8(line.descricao));
        linha.bindInt(3, line.company);
        linha.bindText(4, QString::fromLatin1(line.tipoProcesso));
        linha.bindInt(5, codeOf(QString::fromLatin1(line.costObject)));
        linha.execute();
        // One record per working day.
        for (int month = 1; month <= months; ++month) {
            const QDate first(demoYear, month, 1);
            for (int day = 1; day <= first.daysInMonth(); ++day) {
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
    qint64 idBase = 0;
    for (const int unit : {1, 11, 12, 13}) {
        for (int month = 1; month <= months; ++month) {
            const bool withPlan = month % 2 == 1;
            base.bindInt(1, ++idBase);
            base.bindInt(2, unit);
            base.bindText(3, dayText(demoYear, month, 1));
            base.bindText(4, lastDayText(demoYear, month));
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
            for (const Line& line : lines) {
                if (line.company != unit || QString::fromLatin1(line.tipoProcesso) == QStringLiteral("M"))
                    continue;
                baseLinha.bindInt(1, idBase);
                baseLinha.bindInt(2, line.id);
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
    const std::vector<int> postingCompanies{1, 2, 3, 11, 12, 13, 21};
    const qint64 postings = data == DataSet::Large ? largePostings : 3360;
    SqliteStatement lancamento(
        m_db, QStringLiteral("INSERT INTO KORVA_FIS.LANCAMENTO_CONTABIL VALUES (?, ?, ?, ?, ?, ?, ?)"));
    const QString historico = QStringLiteral("LANÇAMENTO ");
    std::vector<std::vector<QString>> days(static_cast<std::size_t>(months) + 1);
    for (int month = 1; month <= months; ++month)
        for (int day = 1; day <= QDate(demoYear, month, 1).daysInMonth(); ++day)
            days.at(static_cast<std::size_t>(month)).push_back(dayText(demoYear, month, day));
    for (qint64 id = 1; id <= postings; ++id) {
        const int month = static_cast<int>(random.between(1, months));
        const QString& day = random.pick(days.at(static_cast<std::size_t>(month)));
        const bool costAccount = random.between(1, 100) <= 95;
        lancamento.bindInt(1, id);
        lancamento.bindInt(2, random.pick(postingCompanies));
        lancamento.bindText(3, day);
        lancamento.bindInt(4, random.pick(costAccount ? costAccounts : otherAccounts));
        lancamento.bindInt(5, random.pick(leaves));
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
        for (int right = 0; right < 3; ++right) {
            const char* value = user.rights.at(static_cast<std::size_t>(right));
            if (value)
                direito.bindInt(right + 2, QByteArray(value).toInt());
            else
                direito.bindNull(right + 2);
        }
        direito.execute();
        for (const int company : user.companies) {
            permissao.bindText(1, QString::fromLatin1(user.usuario));
            permissao.bindInt(2, company);
            permissao.execute();
        }
    }

    SqliteStatement apuracao(m_db,
                             QStringLiteral("INSERT INTO KORVA_CST.APURACAO_CUSTO "
                                            "(ID_APURACAO_CUSTO, CODIGO_EMPRESA, DATA_INICIAL, DATA_FINAL) "
                                            "VALUES (?, ?, ?, ?)"));
    qint64 lastPeriod = 0;
    for (const Period& period : periods) {
        apuracao.bindInt(1, period.id);
        apuracao.bindInt(2, period.company);
        apuracao.bindText(3, dayText(demoYear, period.month, 1));
        apuracao.bindText(4, lastDayText(demoYear, period.month));
        apuracao.execute();
        lastPeriod = std::max(lastPeriod, period.id);
    }
    SequenceStore(m_db).restart(QStringLiteral("KORVA_CST.SQ_APURACAO_CUSTO"), lastPeriod);
}

} // namespace korva::server
