#pragma once
// A list in report style, as the batch dialogs show their rows: flat, whole rows selected, fixed widths for the
// columns that have one, the last column taking the rest.

#include <QTreeWidget>
#include <initializer_list>

namespace qorv {

QTreeWidget* NewReportView(const char* name, std::initializer_list<int> widths);

}  // namespace qorv
