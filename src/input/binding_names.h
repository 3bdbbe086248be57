// The bindings by the settings file's names, for a frontend that keeps them itself (the browser
// page): every action with its bound and default inputs as JSON, and one action's list set
// from names under the settings file's rules.
#pragma once

#include <string>
#include <string_view>

#include "input/bindings.h"

namespace vex {

// {"deadZone":0.25,"actions":[{"name":"left","game":true,"keys":["Left","Keypad 4"],
// "defaultKeys":[...],"pad":["dpleft","leftx-"],"defaultPad":[...]}, ...]} in the table's order.
std::string bindingsJson(const InputBindings& bindings);

// The action's list in a table ("keys" or "gamepad") replaced by the names, one a line (none:
// unbound). Empty when done; else the problem, worded as the settings file's ("keys.fire:
// \"Space\" is bound to thrust too; bind it to one of them"), and the bindings are left as
// they were.
std::string rebind(InputBindings& bindings, std::string_view table, std::string_view action,
                   std::string_view names);

}  // namespace vex
