#pragma once

// The printed reports of agents, categories and products: each fills the report query with
// its statement and runs its report of "ReportsDomusterra.rav" in the program folder.
namespace QZReportsDomusterra
{
// One agent, of any rank and state.
void AgReport(int agentId);
// The logged-in user and every agent below him, active or not: short, and with all details.
void AgSmallReport();
void AgDetailsReport();
// One category; every category, short and with details.
void CatReport(int categoryId);
void CatSmallReport();
void CatDetailsReport();
// One product: source 0 the live product, 1 the archived copy of a finalized transaction, in
// which it is the main product (isMain) or the second one.
void ProdReport(int productId, bool isMain, int source);

// Installs the launchers that the main window's menu reaches.
void Register();
}
