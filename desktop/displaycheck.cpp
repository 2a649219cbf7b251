/*
 * Decides before Qt starts whether an X or Wayland display can be reached, reading DISPLAY,
 * WAYLAND_DISPLAY, QT_QPA_PLATFORM and XDG_RUNTIME_DIR. displayProblem picks which kinds of
 * display to try, asks xProblem and waylandProblem why each one is unusable, and joins those
 * reasons into one message; it returns empty when a display works. It may set QT_QPA_PLATFORM, so
 * it has to run before the application object is made. Off Linux it checks nothing.
 */
#include "displaycheck.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <cstdlib>

#if defined(Q_OS_LINUX)
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstring>
#endif

#if defined(Q_OS_LINUX)
namespace {

QString variable(const char* name)
{
    const char* value = std::getenv(name);
    // An unset variable and an empty one both give an empty string.
    return value != nullptr ? QString::fromLocal8Bit(value) : QString();
}

// Why the X display named by DISPLAY cannot be used, or empty when it can.
QString xProblem(const QString& display)
{
    if (display.isEmpty()) {
        return QStringLiteral("DISPLAY is unset");
    }
    // xcb_connect with no name reads DISPLAY itself; the display argument only names it in the
    // message. The connection is freed even when it failed.
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const int error = xcb_connection_has_error(connection);
    xcb_disconnect(connection);
    return error == 0 ? QString()
                      : QStringLiteral("cannot connect to the X display \"%1\" set in DISPLAY").arg(display);
}

bool waylandPluginInstalled()
{
    // A platform plugin file whose name contains qwayland, in the platforms folder of any library
    // path, counts as Wayland support.
    for (const QString& folder : QCoreApplication::libraryPaths()) {
        if (!QDir(folder + QStringLiteral("/platforms"))
                 .entryList({QStringLiteral("*qwayland*")}, QDir::Files)
                 .isEmpty()) {
            return true;
        }
    }
    return false;
}

bool socketAccepts(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    // The path and its terminating zero must fit in sun_path; address is zeroed, so the copy below
    // ends in a zero.
    if (name.isEmpty() || static_cast<size_t>(name.size()) >= sizeof address.sun_path) {
        return false;
    }
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, name.constData(), static_cast<size_t>(name.size()));
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return false;
    }
    // What counts is a compositor accepting the connection; the socket is closed either way.
    const bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return connected;
}

// Why the Wayland display named by WAYLAND_DISPLAY cannot be used, or empty when it can.
QString waylandProblem(const QString& display)
{
    if (display.isEmpty()) {
        return QStringLiteral("WAYLAND_DISPLAY is unset");
    }
    const QString named = QStringLiteral("the Wayland display \"%1\" set in WAYLAND_DISPLAY").arg(display);
    if (!waylandPluginInstalled()) {
        return QStringLiteral("no Wayland support installed for %1").arg(named);
    }
    QString path = display;
    // A relative name such as wayland-0 is a socket in XDG_RUNTIME_DIR, giving for example
    // /run/user/1000/wayland-0.
    if (!QDir::isAbsolutePath(path)) {
        const QString runtime = variable("XDG_RUNTIME_DIR");
        if (runtime.isEmpty()) {
            return QStringLiteral("cannot find %1: XDG_RUNTIME_DIR is unset").arg(named);
        }
        path = runtime + QLatin1Char('/') + display;
    }
    return socketAccepts(path) ? QString() : QStringLiteral("cannot connect to %1").arg(named);
}

} // namespace
#endif

std::string displayProblem()
{
#if defined(Q_OS_LINUX)
    const QString x = variable("DISPLAY");
    const QString wayland = variable("WAYLAND_DISPLAY");
    const QString chosen = variable("QT_QPA_PLATFORM");
    bool tryX = true;
    bool tryWayland = true;
    if (!chosen.isEmpty()) {
        // Platforms chosen by name, each possibly with options after a colon.
        tryX = tryWayland = false;
        // Each named platform switches its kind on: "wayland;xcb" tries both, while "xcb:option"
        // tries only X. Any other name ends the check at once with no problem, even when it comes
        // after xcb or wayland.
        for (const QString& entry : chosen.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString name = entry.section(QLatin1Char(':'), 0, 0).trimmed();
            if (name == QLatin1String("xcb")) {
                tryX = true;
            } else if (name.startsWith(QLatin1String("wayland"))) {
                tryWayland = true;
            } else {
                return {}; // offscreen, vnc and the like need no desktop
            }
        }
    } else if (x.isEmpty() && wayland.isEmpty()) {
        return "Stereo Aufnahmewinkel needs a graphical desktop: no display found "
               "(DISPLAY and WAYLAND_DISPLAY are unset).";
    }
    const QString whyNotX = tryX ? xProblem(x) : QString();
    const QString whyNotWayland = tryWayland ? waylandProblem(wayland) : QString();
    const bool xUsable = tryX && whyNotX.isEmpty();
    const bool waylandUsable = tryWayland && whyNotWayland.isEmpty();
    // Qt is steered only when the user named no platform and exactly one kind works; when both are
    // usable, Qt's own choice stands.
    if (chosen.isEmpty() && xUsable != waylandUsable) {
        qputenv("QT_QPA_PLATFORM", xUsable ? "xcb" : "wayland");
    }
    if (xUsable || waylandUsable) {
        return {};
    }
    // The displays that were named; an unset variable only when nothing was named at all.
    QStringList reasons;
    // With DISPLAY set but unreachable and WAYLAND_DISPLAY unset, only the X reason is given.
    if (tryX && !x.isEmpty()) {
        reasons << whyNotX;
    }
    if (tryWayland && !wayland.isEmpty()) {
        reasons << whyNotWayland;
    }
    if (reasons.isEmpty()) {
        // When no display was named, as with QT_QPA_PLATFORM=xcb and DISPLAY unset, the
        // unset-variable reasons are given instead.
        for (const QString& why : {whyNotX, whyNotWayland}) {
            if (!why.isEmpty()) {
                reasons << why;
            }
        }
    }
    return QStringLiteral("Stereo Aufnahmewinkel needs a graphical desktop: no display could be reached (%1).")
        .arg(reasons.join(QStringLiteral("; ")))
        .toStdString();
#else
    return {};
#endif
}
