#pragma once
// Replaces a global hook (a std::function or struct returned by reference,
// such as shell::MainShutdown() or shell::LoginEndProgram()) for the lifetime
// of the object and puts the old value back when it goes.
//
//   testsupport::HookOverride end(shell::LoginEndProgram(), [this] { ++ended; });
#include <utility>

namespace testsupport {

template <class T>
class HookOverride {
  public:
    template <class V>
    HookOverride(T& slot, V&& value) : slot_(slot), old_(slot) {
        slot_ = std::forward<V>(value);
    }
    ~HookOverride() { slot_ = std::move(old_); }
    HookOverride(const HookOverride&) = delete;
    HookOverride& operator=(const HookOverride&) = delete;

  private:
    T& slot_;
    T old_;
};

template <class T, class V>
HookOverride(T&, V&&) -> HookOverride<T>;

}  // namespace testsupport
