#pragma once
// The supplier filter list of the product windows: "[매입처 전체]" (code ""),
// "[매입처 없음]" (code " ") and every visible supplier by short name, then
// code. Moving to another row reloads the host's product grid; Right arrow
// goes over to the product grid and Left arrow in the product grid (scrolled
// fully left) comes back.
#include <QString>
#include <functional>

namespace core {
class Recordset;
}
namespace platform {
class fpSpread;
}

namespace masterdata {

class SupplierFilter {
  public:
    // Wires the two grids; reload(code) reloads the host's product grid.
    void Attach(platform::fpSpread* spCList, platform::fpSpread* spPList,
                std::function<void(const QString&)> reload);
    // The grid set-up of the list (two columns, the code column hidden).
    void InitSheet();
    // Fills the list; the first supplier, when there is one, becomes active.
    void Refresh_SheetC();
    // The same from rows of its query already fetched (n: OpenRS's count, -1
    // after a failure).
    void Fill(int n, const core::Recordset* rs);
    // The filter code of a row (-2 the active row); "" when the list is empty.
    QString GetCListCode(int row) const;

  private:
    platform::fpSpread* spCList_ = nullptr;
    platform::fpSpread* spPList_ = nullptr;
    std::function<void(const QString&)> reload_;
};

}  // namespace masterdata
