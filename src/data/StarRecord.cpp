/*
 * Reads and raises a text of one star digit per scene; both directions go through Digit, so a
 * damaged character counts as 0.
 */
#include "data/StarRecord.h"

#include <algorithm>

namespace bf {
namespace {

int Digit(char c) { return c >= '0' && c <= '0' + StarRecord::cMaxStars ? c - '0' : 0; }

} // namespace

std::string StarRecord::Empty() { return std::string(static_cast<size_t>(cLevelScenes), '0'); }

int StarRecord::Best(const std::string& record, int scene) {
    if (scene < 1 || static_cast<size_t>(scene) > record.size())
        return 0;
    return Digit(record[static_cast<size_t>(scene - 1)]);
}

std::string StarRecord::Raised(const std::string& record, int scene, int stars) {
    // The record never shrinks: scene 18 on a 16-digit record gives 18 digits, with scene 17
    // filled in as "0".
    std::string raised(std::max(record.size(), static_cast<size_t>(std::max(scene, cLevelScenes))), '0');
    for (size_t i = 0; i < record.size(); ++i)
        raised[i] = static_cast<char>('0' + Digit(record[i]));
    if (scene >= 1) {
        int best = std::max(Best(raised, scene), std::clamp(stars, 0, cMaxStars));
        raised[static_cast<size_t>(scene - 1)] = static_cast<char>('0' + best);
    }
    return raised;
}

} // namespace bf
