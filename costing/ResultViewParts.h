#pragma once

// The classes the result views' declarations name, declared once for their headers: the widgets
// and data-access parts a view is built of, and the units the views share.

class QGroupBox;
class QLabel;
class QObject;
class QTabWidget;
class QToolButton;
class QWidget;

namespace korva::db {
class DataSource;
class Query;
class Statement;
} // namespace korva::db

namespace korva::ui {
class LanguageTable;
}

namespace korva::grid {
class BandedTableView;
class LookupComboBox;
class StyleRepository;
class TableView;
} // namespace korva::grid

namespace korva::costing {
class BranchSelection;
class ResultDrillDown;
class ResultViewColumns;
} // namespace korva::costing
