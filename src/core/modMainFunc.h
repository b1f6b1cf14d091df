#pragma once
// Small shared procedures of the application: the short form of a company name.
#include <QString>

namespace core {

// The name without the company-form marks "(주)", "(유)" and "㈜"; nothing else
// (blanks beside a mark included) changes.
QString GetCompAlias(const QString& name);

}  // namespace core
