// Comparison of single-precision results. QCOMPARE on floats is fuzzy; the model's numbers are fixed.
// Published reference values carry 7 or 8 significant digits, so a result must print as exactly that
// decimal when rounded to the same number of digits. That pins one float only where its neighbours
// print differently; where they do not, the reference is the float's bits as a hex-float literal,
// with the printed value in a comment, and COMPARE_PRINTED refuses the ambiguous decimal.
#pragma once

#include <QTest>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

inline int significantDigits(const char* decimal)
{
    int digits = 0;
    bool leading = true;
    for (const char* p = decimal; *p; ++p) {
        if (*p >= '0' && *p <= '9') {
            if (*p != '0') {
                leading = false;
            }
            if (!leading) {
                ++digits;
            }
        }
    }
    return digits;
}

// True when value, rounded to the significant digits of printed, is the decimal printed.
inline bool printsAs(float value, const char* printed)
{
    const int digits = significantDigits(printed);
    if (digits == 0) {
        return value == 0.0f;
    }
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*g", digits, static_cast<double>(value));
    return std::strtod(buffer, nullptr) == std::strtod(printed, nullptr);
}

// True when no float next to value prints as the same decimal.
inline bool pinsOneFloat(float value, const char* printed)
{
    return !printsAs(std::nextafter(value, HUGE_VALF), printed) &&
           !printsAs(std::nextafter(value, -HUGE_VALF), printed);
}

#define COMPARE_PRINTED(actual, printed)                                                                               \
    do {                                                                                                               \
        const float a_ = (actual);                                                                                     \
        QVERIFY2(printsAs(a_, printed),                                                                                \
                 qPrintable(QStringLiteral("got %1, expected %2").arg(double(a_), 0, 'g', 10).arg(printed)));          \
        QVERIFY2(pinsOneFloat(a_, printed),                                                                            \
                 qPrintable(QStringLiteral("%1 also fits a neighbouring float: compare the bits").arg(printed)));      \
    } while (false)

#define COMPARE_FLOAT_EXACT(actual, expected)                                                                          \
    do {                                                                                                               \
        const float a_ = (actual);                                                                                     \
        const float e_ = (expected);                                                                                   \
        QVERIFY2(std::bit_cast<std::uint32_t>(a_) == std::bit_cast<std::uint32_t>(e_),                                 \
                 qPrintable(                                                                                           \
                     QStringLiteral("got %1, expected %2").arg(double(a_), 0, 'g', 10).arg(double(e_), 0, 'g', 10)));  \
    } while (false)

// A reference from a table: a hex-float literal is compared bit for bit, a decimal as printed.
#define COMPARE_REFERENCE(actual, reference)                                                                           \
    do {                                                                                                               \
        const QByteArray r_(reference);                                                                                \
        if (r_.startsWith("0x")) {                                                                                     \
            COMPARE_FLOAT_EXACT(actual, std::strtof(r_.constData(), nullptr));                                         \
        } else {                                                                                                       \
            COMPARE_PRINTED(actual, r_.constData());                                                                   \
        }                                                                                                              \
    } while (false)
