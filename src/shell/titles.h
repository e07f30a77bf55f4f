#pragma once
// The application title: the task-bar text and the caption of every message box.
#include <string_view>

namespace shell {

inline constexpr std::string_view kApplicationTitle =
    "岚砂理财计算器[青橙版 ]  by 【石榴坡 青石巷巷主】 v 2.1";

}  // namespace shell
