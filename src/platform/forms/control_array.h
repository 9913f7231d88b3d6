// Control arrays: controls of one kind under one name, told apart by their index. A
// control put into an array takes its place as its Index, and every event it raises
// carries that index, so one handler serves the whole array.
#pragma once

#include <array>
#include <cstddef>

namespace platform::forms {

template <class T, std::size_t N>
class ControlArray {
public:
    // One place of the array: assigning a control to it gives the control its index.
    class Slot {
    public:
        Slot(T** at, int index) : at_(at), index_(index) {}
        Slot& operator=(T* c) {
            *at_ = c;
            if (c) c->setIndex(index_);
            return *this;
        }
        Slot& operator=(const Slot& other) { return *this = static_cast<T*>(other); }
        Slot(const Slot&) = default;
        operator T*() const { return *at_; }
        T* operator->() const { return *at_; }

    private:
        T** at_;
        int index_;
    };

    Slot operator[](std::size_t i) { return Slot(&items_[i], static_cast<int>(i)); }
    T* operator[](std::size_t i) const { return items_[i]; }
    static constexpr std::size_t size() { return N; }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::array<T*, N> items_{};
};

}  // namespace platform::forms
