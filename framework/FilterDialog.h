#pragma once

#include "platform/ui/LanguageTable.h"

#include <QHash>
#include <QString>
#include <functional>
#include <memory>

class QDialog;
class QWidget;

namespace korva::db {
class Query;
}

namespace korva::framework {

//! One use of the filter builder by a record list (TF_EntryGrid5::B_FiltroClick). The builder sits
//! above the framework, in search/, so the framework only names what it needs of it here; the module
//! registers the factory once when it loads. Destroying the object releases the dialog after its
//! pending messages.
//!
//! @code
//! FilterDialog::setFactory([](QWidget& list) { return std::make_unique<MyFilter>(list); });
//! if (const auto dialog = FilterDialog::create(*this)) { ... dialog->filter(*MainTable, captions) ... }
//! @endcode
class FilterDialog {
public:
    using Factory = std::function<std::unique_ptr<FilterDialog>(QWidget& listWindow)>;

    virtual ~FilterDialog();

    //! The dialog window, owned by the list window.
    virtual QDialog& window() = 0;
    //! The dialog's criteria rows: the list copies its kept criteria in before filter() and takes
    //! them back after it when it returned true.
    virtual db::Query& criteria() = 0;
    //! What became of one use of the dialog.
    enum class Outcome {
        Cancelled, //!< the user cancelled: nothing changed
        Applied,   //!< the criteria were confirmed and the query runs with them
        Refused    //!< the criteria were confirmed, but the check refused them: the query is unchanged
    };

    //! Shows the dialog modally over the list query's columns, each named by its caption in the
    //! list's grid (field name, upper-cased, to caption; a field without one by its name).
    virtual Outcome filter(db::Query& listQuery, const QHash<QString, QString>& captions) = 0;

    //! Registers the factory the record lists use; an empty one takes it back.
    static void setFactory(Factory factory);
    //! A new dialog for the list window, or nothing when no builder is registered.
    static std::unique_ptr<FilterDialog> create(QWidget& listWindow);
    //! What the list tells the user when no builder is registered.
    static const ui::LanguageTexts& unavailableNotice();
};

} // namespace korva::framework
