#pragma once

// The controller of the main window's Search tab: finds agents, categories or products whose
// chosen column holds a text, lists them in ListView10 and prints the selected row's report.
// It keeps no state: everything lies in the tab's controls, reached through MainForm.
class QZMainFormSearch
{
public:
    // After a login: empty text, the first entity and its first column, its result columns, no rows.
    void InitSearch();
    void FillComboBox5();
    // The columns of the entity chosen in ComboBox5, the first one chosen; the list stays.
    void FillComboBox6();
    // No rows, and the result columns of the entity chosen in ComboBox5.
    void SetListView10Colums();
    // Enables the popup's items for the chosen entity, then runs its search.
    void Search();
    void SearchAgents();
    void SearchCategories();
    void SearchProducts();

    // The selected row's report; nothing without a selection.
    void PrintAgentDetails();
    void PrintCategoryDetails();
    void PrintProductDetails();
};

// Made when the program loads; lives until the process ends.
extern QZMainFormSearch *mainFormSearch;
