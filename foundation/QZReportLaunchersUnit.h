#pragma once

#include <functional>

// The report launchers as the main window reaches them. They live in the records subsystem,
// which foundation does not link: its registration installs them before start-up; a launcher
// that is not installed does nothing.
struct QZReportLaunchers
{
    std::function<void()> AgSmallReport;
    std::function<void()> AgDetailsReport;
    std::function<void()> CatSmallReport;
    std::function<void()> CatDetailsReport;
};

extern QZReportLaunchers reportLaunchers;
