#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qf::host {

// Names kept back to back in one buffer and listed through an index, so that a listing of a
// million names costs their bytes and a few bytes more each, and a name listed twice is kept
// once.
class NameList {
public:
    class const_iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = std::string_view;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = std::string_view;

        const_iterator() = default;
        const_iterator(const NameList* list, std::size_t at) : list_(list), at_(at) {}
        std::string_view operator*() const { return (*list_)[at_]; }
        std::string_view operator[](difference_type n) const { return *(*this + n); }
        const_iterator& operator++() { return *this += 1; }
        const_iterator operator++(int) { return std::exchange(*this, *this + 1); }
        const_iterator& operator--() { return *this -= 1; }
        const_iterator operator--(int) { return std::exchange(*this, *this - 1); }
        const_iterator& operator+=(difference_type n) {
            at_ = static_cast<std::size_t>(static_cast<difference_type>(at_) + n);
            return *this;
        }
        const_iterator& operator-=(difference_type n) { return *this += -n; }
        friend const_iterator operator+(const_iterator it, difference_type n) { return it += n; }
        friend const_iterator operator+(difference_type n, const_iterator it) { return it += n; }
        friend const_iterator operator-(const_iterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(const const_iterator& a, const const_iterator& b) {
            return static_cast<difference_type>(a.at_) - static_cast<difference_type>(b.at_);
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) {
            return a.at_ == b.at_;
        }
        friend auto operator<=>(const const_iterator& a, const const_iterator& b) {
            return a.at_ <=> b.at_;
        }

    private:
        const NameList* list_ = nullptr;
        std::size_t at_ = 0;
    };

    std::size_t size() const { return order_.size(); }
    bool empty() const { return order_.empty(); }
    std::string_view operator[](std::size_t i) const {
        const std::uint32_t name = order_[i];
        return std::string_view(bytes_).substr(starts_[name], starts_[name + 1] - starts_[name]);
    }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

    // Adds name at the end, listed times times.
    void append(std::string_view name, std::size_t times);
    // Puts the names in the order of lessIgnoringCase, each name folded once for the sort.
    void sortIgnoringCase();
    // The names as strings of their own, in list order.
    std::vector<std::string> strings() const;

private:
    std::string bytes_;
    std::vector<std::size_t> starts_{0}; // where each stored name begins, then the end
    std::vector<std::uint32_t> order_;   // the stored name at each place of the list
};

// The order of the file list: ASCII letters compared regardless of case, other bytes by value;
// names equal but for case fall back to plain byte order so the order is always the same.
bool lessIgnoringCase(std::string_view a, std::string_view b);

} // namespace qf::host
