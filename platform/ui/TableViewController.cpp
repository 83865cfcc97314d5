/*
 * Builds a table of the stored style as the controller's view and makes the controller that
 * table's data source and delegate.
 */
#include "platform/ui/TableViewController.h"

#include "platform/ui/Screen.h"

namespace ui {

TableViewController::TableViewController(TableView::Style style) : style_(style) {}

TableViewController::~TableViewController() = default;

// Null when the loaded view is not a table, as a subclass with its own loadView() may arrange.
std::shared_ptr<TableView> TableViewController::tableView() { return std::dynamic_pointer_cast<TableView>(view()); }

void TableViewController::loadView() {
    auto table = TableView::make(style_);
    table->setFrame(Screen::main()->bounds());
    setView(table);
    const auto self = std::dynamic_pointer_cast<TableViewController>(sharedThis());
    table->setDataSource(self);
    table->setDelegate(self);
}

}  // namespace ui
