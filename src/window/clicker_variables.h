#pragma once
// The clicker's unit-level variables, one set per window: 32-bit, wrapping, zero at start. They live in a
// child object of the window named "clickerVariables", found as its timers and controls are found.
#include <QObject>

#include <array>
#include <cstdint>

#include "clicker/clicker.h"

class ClickerVariables final : public QObject {
    Q_OBJECT

public:
    explicit ClickerVariables(QObject* window) : QObject(window) {
        setObjectName(QStringLiteral("clickerVariables"));
    }

    std::array<std::int32_t, 5> HotKeyIds{};
    std::int32_t ToolTicks = 0;
    std::int32_t CycleTicks = 0;
    std::int32_t ElapsedTicks = 0;
    clicker::ElapsedWording ClickerState = clicker::ElapsedWording::NotYetSet;
};
