#pragma once

#include <string>
#include <utility>
#include <vector>

namespace bf {

/// Names by which scene files may write the values of the enumeration E (numbers always work).
template <typename E>
class EnumNames {
public:
    using Table = std::vector<std::pair<std::string, E>>;

    /// Replaces the names of E.
    static void Set(Table names) { Storage() = std::move(names); }
    static const Table& Get() { return Storage(); }

private:
    static Table& Storage() {
        static Table table;
        return table;
    }
};

} // namespace bf
