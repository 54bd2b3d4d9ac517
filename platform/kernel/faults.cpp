/*
 * Counts the calls made to named operations and decides which of them are to fail. ShouldFail adds
 * one to a point's count and checks the new count against the numbers armed by FailNthCall and
 * FailFromCall; they share one map in the kernel state, where a point is created on first use.
 * Arming leaves the count alone, so call numbers run from the last ResetFaults, not from the
 * arming. Only ArmFaultsFromSpec checks names against the known points.
 */
#include "platform/kernel/faults.h"

#include "platform/kernel/kernel_state.h"

#include <charconv>
#include <functional>
#include <map>
#include <set>
#include <vector>

namespace platform {
namespace {

std::map<std::string, FaultPoint, std::less<>>& Points() {
    return Kernel().faults;
}

FaultPoint& PointFor(std::string_view name) {
    auto& points = Points();
    auto it = points.find(name);
    if (it == points.end())
        it = points.emplace(std::string(name), FaultPoint{}).first;
    return it->second;
}

} // namespace

void FailNthCall(std::string_view point, unsigned nth) {
    PointFor(point).failAt.insert(nth);
}

// A later call replaces the earlier start, whereas FailNthCall collects its numbers. An nth of 0
// switches the onward rule off.
void FailFromCall(std::string_view point, unsigned nth) {
    PointFor(point).failFrom = nth;
}

bool ShouldFail(std::string_view point) {
    auto& points = Points();
    auto it = points.find(point);
    if (it == points.end()) {
        // Unarmed points are counted too, so that a test can ask how often a call was made.
        it = points.emplace(std::string(point), FaultPoint{}).first;
    }
    FaultPoint& p = it->second;
    ++p.calls;
    // With 3 in failAt and failFrom at 5, calls 1, 2 and 4 pass, while 3, 5 and later ones fail.
    return p.failAt.count(p.calls) != 0 || (p.failFrom != 0 && p.calls >= p.failFrom);
}

unsigned CallCount(std::string_view point) {
    auto it = Points().find(point);
    return it == Points().end() ? 0 : it->second.calls;
}

void ResetFaults() {
    Points().clear();
}

bool ArmFaultsFromSpec(std::string_view spec, std::string* error) {
    struct Arm {
        std::string name;
        unsigned nth;
        bool onward;
    };
    // Items are gathered here first, so that a bad one after good ones leaves the shared map
    // untouched.
    std::vector<Arm> arms;
    while (!spec.empty()) {
        size_t comma = spec.find(',');
        std::string_view item = spec.substr(0, comma);
        spec = comma == std::string_view::npos ? std::string_view{} : spec.substr(comma + 1);
        size_t colon = item.find(':');
        if (colon == std::string_view::npos || colon == 0) {
            if (error)
                *error = "fault '" + std::string(item) + "' is not of the form name:n";
            return false;
        }
        std::string_view num = item.substr(colon + 1);
        // For "SetTimer:2+" the plus is cut off before from_chars, which must consume all that is
        // left; "2x" and a lone "+" are refused.
        bool onward = !num.empty() && num.back() == '+';
        if (onward)
            num.remove_suffix(1);
        unsigned nth = 0;
        auto [end, ec] = std::from_chars(num.data(), num.data() + num.size(), nth);
        if (ec != std::errc{} || end != num.data() + num.size() || nth == 0) {
            if (error)
                *error = "fault '" + std::string(item) + "' needs a call number of 1 or more";
            return false;
        }
        std::string_view name = item.substr(0, colon);
        if (!IsKnownFaultPoint(name)) {
            if (error) {
                *error =
                    "no fault point is named '" + std::string(name) + "'; the fault points are";
                const char* separator = " ";
                for (std::string_view known : KnownFaultPoints()) {
                    *error += separator + std::string(known);
                    separator = ", ";
                }
            }
            return false;
        }
        arms.push_back({std::string(name), nth, onward});
    }
    for (const Arm& a : arms) {
        if (a.onward)
            FailFromCall(a.name, a.nth);
        else
            FailNthCall(a.name, a.nth);
    }
    return true;
}

} // namespace platform
