#pragma once
// A controller whose view is a table, and which is that table's data source and delegate. A
// subclass overrides the data-source and delegate operations it needs.

#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <memory>

namespace ui {

class TableViewController : public ViewController, public TableViewDataSource, public TableViewDelegate {
public:
    explicit TableViewController(TableView::Style style = TableView::Style::plain);
    ~TableViewController() override;

    // The table (loads the view).
    std::shared_ptr<TableView> tableView();

    void loadView() override;
    int numberOfRows(TableView& tableView, int section) override { return 0; }
    std::shared_ptr<TableViewCell> cellForRow(TableView& tableView, IndexPath indexPath) override { return nullptr; }

private:
    TableView::Style style_;
};

}  // namespace ui
