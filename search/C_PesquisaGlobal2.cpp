#include "C_PesquisaGlobal2.h"

namespace korva {

QPointer<TF_PesquisaGlobal2> F_PesquisaGlobal2;

TF_PesquisaGlobal2::TF_PesquisaGlobal2(QWidget* parent)
    : WordSearchDialog(Variant::Global2, parent) {
    setObjectName(QStringLiteral("F_PesquisaGlobal2"));
}

QVariant TF_PesquisaGlobal2::Open(const db::Statement& SQL, int ResultField, int DefaultField,
                                  int DefaultOperator, pgStyle Style) {
    return openWith(SQL, ResultField, DefaultField, DefaultOperator, Style, QString());
}

} // namespace korva
