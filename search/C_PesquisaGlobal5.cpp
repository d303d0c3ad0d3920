/*
 * Defines the shared dialog pointer and the two forms of Open for the lookup variant
 * Variant::Global5. The string form packs its text into a statement and calls the other, which
 * passes everything to openWith in the base class.
 */
#include "C_PesquisaGlobal5.h"

namespace korva {

QPointer<TF_PesquisaGlobal5> F_PesquisaGlobal5;

TF_PesquisaGlobal5::TF_PesquisaGlobal5(QWidget* parent, ui::Contents contents)
    : WordSearchDialog(Variant::Global5, parent, contents) {}

QVariant TF_PesquisaGlobal5::Open(const db::Statement& SQL, int ResultField, int DefaultField,
                                  int DefaultOperator, pgStyle Style, const QString& OrderField) {
    return openWith(SQL, ResultField, DefaultField, DefaultOperator, Style, OrderField);
}

QVariant TF_PesquisaGlobal5::Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                                  pgStyle Style, const QString& OrderField) {
    return Open(db::Statement(QStringList{SQL}), ResultField, DefaultField, DefaultOperator, Style,
                OrderField);
}

} // namespace korva
