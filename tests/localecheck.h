// A test that runs again under a user's locale (SAW_TEST_LOCALE, set by CTest together with LC_ALL)
// must really run in it: a locale missing on the machine would leave the C locale in place and the
// run would prove nothing, so it fails instead.
#pragma once

#include <QTest>

#include <clocale>
#include <cstdlib>
#include <cstring>

inline void requireLocaleFromEnvironment()
{
    const char* wanted = std::getenv("SAW_TEST_LOCALE");
    if (wanted == nullptr) {
        return;
    }
    // QCoreApplication has set the locale from the environment; set it again to see that it exists.
    const char* taken = std::setlocale(LC_ALL, "");
    QVERIFY2(taken != nullptr, qPrintable(QStringLiteral("the locale %1 is not installed").arg(wanted)));
    QCOMPARE(QString::fromLatin1(std::setlocale(LC_ALL, nullptr)), QString::fromLatin1(wanted));
    if (const char* point = std::getenv("SAW_TEST_DECIMAL_POINT"); point != nullptr) {
        QCOMPARE(QString::fromLatin1(std::localeconv()->decimal_point), QString::fromLatin1(point));
    }
}
