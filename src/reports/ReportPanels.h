#pragma once
// The report windows' frame services live with the window kit
// (shell/ReportPanels.h), where the tax-invoice registers of the slips
// share them.
#include "shell/ReportPanels.h"

namespace reports {

using shell::ReportFrame;
using shell::ReportWindow;
using shell::ResizeReportPanels;

}  // namespace reports
