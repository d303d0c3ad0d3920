#pragma once

#include <QDialog>

class QPushButton;

namespace korva::db {
class DataSource;
class Query;
} // namespace korva::db

namespace korva::grid {
class TableView;
}

namespace korva::errors {

//! A plain modal list of the accounting inconsistencies that the server recorded for a failed
//! online posting: one grid row per inconsistency and the row count in the footer. The error
//! dialog creates it, shows it only when Q_Inconsistencia holds rows, and releases it.
//!
//! Q_Inconsistencia opens when the window is created (a failure to open it reaches the caller).
class InconsistencyListWindow : public QDialog {
    Q_OBJECT
public:
    explicit InconsistencyListWindow(QWidget* parent = nullptr);
    ~InconsistencyListWindow() override;

    db::Query* const Q_Inconsistencia;
    db::DataSource* const DS_Inconsistencia;
    grid::TableView* const cxGrid1;
    QPushButton* const B_Fechar;
};

} // namespace korva::errors
