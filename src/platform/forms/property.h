// A property: reads and writes like a field, but writing runs the owner's setter
// (AutoRedraw, WindowState), so `box->AutoRedraw = true` has its effect at once.
#pragma once

namespace platform::forms {

template <class Owner, class T, T (Owner::*Get)() const, void (Owner::*Set)(T)>
class Property {
public:
    explicit Property(Owner* owner) : owner_(owner) {}
    Property(const Property&) = delete;
    Property& operator=(const Property&) = delete;
    Property& operator=(T v) {
        (owner_->*Set)(v);
        return *this;
    }
    operator T() const { return (owner_->*Get)(); }

private:
    Owner* owner_;
};

}  // namespace platform::forms
