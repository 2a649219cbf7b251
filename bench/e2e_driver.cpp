// e2e-driver: times what a user waits for, on a real X server. It starts the real executable (and a
// bare Qt window for the floors), injects input as XTest events on its own connection and stops the
// clock when the server has received the canvas's new pixels: the X server reports every drawing
// into the window through a damage object, so the damage that completes the canvas (or the strip
// that a quick redraw repaints) is the moment the pixels are on the server. Next to the wall time it
// reports the CPU time of the whole process, all threads, from /proc in nanoseconds.
//
// usage: e2e-driver APP FLOOR-APP OUT.json [samples] [starts] [megabyte-samples, 0 for none]
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double microseconds(Clock::duration d)
{
    return std::chrono::duration<double, std::micro>(d).count();
}

// CPU time of every thread of the process so far, in nanoseconds (the first field of schedstat).
long long cpuNs(pid_t pid)
{
    long long sum = 0;
    const std::string dir = "/proc/" + std::to_string(pid) + "/task";
    DIR* tasks = opendir(dir.c_str());
    if (tasks == nullptr) {
        return -1;
    }
    while (const dirent* entry = readdir(tasks)) {
        if (entry->d_name[0] == '.') {
            continue;
        }
        std::ifstream stat(dir + "/" + entry->d_name + "/schedstat");
        long long ns = 0;
        if (stat >> ns) {
            sum += ns;
        }
    }
    closedir(tasks);
    return sum;
}

long residentKb(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::strtol(line.c_str() + 6, nullptr, 10);
        }
    }
    return -1;
}

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
};

// Which pixels of a target rectangle the damage reports have covered so far.
class Coverage
{
public:
    void reset(Rect target)
    {
        target_ = target;
        bits_.assign(static_cast<size_t>(target.w * target.h), 0);
        missing_ = static_cast<long>(target.w) * target.h;
        outside_ = false;
    }
    // Damage outside the target but inside the watch rectangle (the canvas) is noted: a quick redraw
    // that repaints more than its strip is a fault of the setup, not a figure.
    void add(Rect r, Rect watch)
    {
        const int x0 = std::max(r.x, target_.x), x1 = std::min(r.x + r.w, target_.x + target_.w);
        const int y0 = std::max(r.y, target_.y), y1 = std::min(r.y + r.h, target_.y + target_.h);
        for (int y = y0; y < y1; ++y) {
            unsigned char* row = &bits_[static_cast<size_t>((y - target_.y) * target_.w - target_.x)];
            for (int x = x0; x < x1; ++x) {
                missing_ -= row[x] == 0;
                row[x] = 1;
            }
        }
        const bool inWatch =
            r.x < watch.x + watch.w && watch.x < r.x + r.w && r.y < watch.y + watch.h && watch.y < r.y + r.h;
        const bool inTarget = r.x >= target_.x && r.y >= target_.y && r.x + r.w <= target_.x + target_.w &&
                              r.y + r.h <= target_.y + target_.h;
        outside_ = outside_ || (inWatch && !inTarget);
    }
    bool complete() const { return missing_ == 0; }
    bool outside() const { return outside_; }

private:
    Rect target_;
    std::vector<unsigned char> bits_;
    long missing_ = 0;
    bool outside_ = false;
};

struct Sample {
    double wallUs;
    double cpuUs;
};

struct Result {
    std::string name;
    std::vector<Sample> samples;
    std::string failure; // why there is no figure, when there is none
};

int ignoreErrors(Display*, XErrorEvent*)
{
    return 0; // a window may be gone by the time a request about it arrives
}

class Driver
{
public:
    Driver()
    {
        watch_ = XOpenDisplay(nullptr);
        input_ = XOpenDisplay(nullptr); // the user's devices: a connection of their own
        if (watch_ == nullptr || input_ == nullptr) {
            throw std::runtime_error("no X display");
        }
        XSetErrorHandler(ignoreErrors);
        int error = 0, major = 0, minor = 0;
        if (!XDamageQueryExtension(watch_, &damageEvent_, &error) ||
            !XTestQueryExtension(input_, &error, &error, &major, &minor)) {
            throw std::runtime_error("the X server lacks DAMAGE or XTEST");
        }
        // A key held down through a long action would repeat (after 660 ms on Xvfb) and each
        // repeat would be handled as a new action: a second megabyte pasted, another slider step.
        XAutoRepeatOff(input_);
        root_ = DefaultRootWindow(watch_);
        XSelectInput(watch_, root_, SubstructureNotifyMask);
        XSync(watch_, False);
    }
    ~Driver()
    {
        XCloseDisplay(input_);
        XCloseDisplay(watch_);
    }

    // Starts a program and returns once its first top-level window is mapped; the clock runs from
    // just before the exec to the first damage that completes the canvas.
    Sample start(const std::vector<std::string>& argv)
    {
        windows_.clear();
        early_.clear();
        window_ = 0;
        const Clock::time_point t0 = Clock::now();
        std::vector<char*> args;
        for (const std::string& a : argv) {
            args.push_back(const_cast<char*>(a.c_str()));
        }
        args.push_back(nullptr);
        if (posix_spawn(&pid_, args[0], nullptr, nullptr, args.data(), environ) != 0) {
            throw std::runtime_error("cannot start " + argv[0]);
        }
        coverageArmed_ = false;
        Clock::time_point end{};
        const Clock::time_point limit = t0 + std::chrono::seconds(20);
        while (end == Clock::time_point{}) {
            if (Clock::now() > limit) {
                throw std::runtime_error(argv[0] + " showed no window");
            }
            XEvent event;
            if (!nextEvent(event, 100)) {
                continue;
            }
            const Clock::time_point t = Clock::now();
            if (event.type == MapNotify && window_ == 0 && windows_.count(event.xmap.window) != 0 &&
                !event.xmap.override_redirect) {
                window_ = event.xmap.window;
                locate();
                coverage_.reset(canvas_);
                coverageArmed_ = true;
                // Damage that arrived before the map (none in practice) is counted too.
                for (const auto& [drawable, r] : early_) {
                    if (drawable == window_) {
                        coverage_.add(r, canvas_);
                    }
                }
            }
            if (noteDamage(event) && coverageArmed_ && coverage_.complete()) {
                end = t;
            }
        }
        const long long cpu = cpuNs(pid_);
        settle();
        return {microseconds(end - t0), static_cast<double>(cpu) / 1000.0};
    }

    // Asks the window to close as a window manager's close box does; the clock stops at process exit.
    Sample close()
    {
        settle();
        const long long cpu0 = cpuNs(pid_);
        const Clock::time_point t0 = Clock::now();
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window_;
        event.xclient.message_type = XInternAtom(input_, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(XInternAtom(input_, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(input_, window_, False, NoEventMask, &event);
        XFlush(input_);
        int status = 0;
        rusage usage{};
        if (wait4(pid_, &status, 0, &usage) != pid_) {
            throw std::runtime_error("lost the application");
        }
        const Clock::time_point t1 = Clock::now();
        pid_ = 0;
        const double total = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e6 +
                             static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
        drain();
        return {microseconds(t1 - t0), total - static_cast<double>(cpu0) / 1000.0};
    }

    void kill()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
            pid_ = 0;
        }
    }

    pid_t pid() const { return pid_; }
    Window window() const { return window_; }
    Rect canvas() const { return canvas_; }

    // One timed action: the input, then the wait until the damage reports cover the target (in
    // window coordinates). CPU time runs from the quiet process before to the quiet process after,
    // so it holds everything the action caused, the repaint of the other controls included.
    Sample measure(const std::function<void()>& inject, Rect target, const char* what, int limitMs = 5000)
    {
        settle();
        coverage_.reset(target);
        const Sample sample = timed(
            inject, [&](const XEvent& event) { return noteDamage(event) && coverage_.complete(); },
            std::string(what) + ": no repaint within " + std::to_string(limitMs) + " ms", limitMs);
        if (strict_ && coverage_.outside()) {
            throw std::runtime_error(std::string(what) + ": the window repainted more of the canvas than expected");
        }
        return sample;
    }
    void setStrict(bool strict) { strict_ = strict; }

    // One timed action whose end is a change of the pixels in `region` (window coordinates), read
    // back after each repaint of the window: for actions whose repaints begin before their result
    // is drawn.
    Sample measureChange(const std::function<void()>& inject, Rect region, const char* what, int limitMs)
    {
        settle();
        const std::vector<unsigned long> before = pixels(region);
        coverage_.reset(region);
        return timed(
            inject, [&](const XEvent& event) { return noteDamage(event) && pixels(region) != before; },
            std::string(what) + ": no change within " + std::to_string(limitMs) + " ms", limitMs);
    }

    // The CPU time the process uses while nothing happens but the caret's blinking, per second of a
    // wait of `ms` milliseconds.
    Sample idle(int ms)
    {
        settle();
        const long long cpu0 = cpuNs(pid_);
        const Clock::time_point t0 = Clock::now();
        while (Clock::now() - t0 < std::chrono::milliseconds(ms)) {
            drain(20);
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
        return {1e6, static_cast<double>(cpuNs(pid_) - cpu0) / 1000.0 / seconds};
    }

    // Offers `path`'s bytes as the clipboard, through xclip (which hands a large text over in parts,
    // as any X client does), and returns once the clipboard is owned.
    void offerClipboard(const std::string& path)
    {
        const std::vector<std::string> argv = {"xclip", "-quiet", "-selection", "clipboard", "-i", path};
        std::vector<char*> args;
        for (const std::string& a : argv) {
            args.push_back(const_cast<char*>(a.c_str()));
        }
        args.push_back(nullptr);
        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init(&quiet);
        posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        const int failed = posix_spawnp(&clipboardPid_, "xclip", &quiet, nullptr, args.data(), environ);
        posix_spawn_file_actions_destroy(&quiet);
        if (failed != 0) {
            throw std::runtime_error("cannot start xclip");
        }
        const Atom clipboard = XInternAtom(watch_, "CLIPBOARD", False);
        const Clock::time_point limit = Clock::now() + std::chrono::seconds(10);
        while (XGetSelectionOwner(watch_, clipboard) == None) {
            if (Clock::now() > limit) {
                throw std::runtime_error("xclip did not take the clipboard");
            }
            usleep(20000);
        }
    }
    void endClipboard()
    {
        if (clipboardPid_ > 0) {
            ::kill(clipboardPid_, SIGTERM);
            waitpid(clipboardPid_, nullptr, 0);
            clipboardPid_ = 0;
        }
    }

    // Waits until the process has used no CPU for a while and no damage is arriving.
    void settle()
    {
        long long last = cpuNs(pid_);
        for (int i = 0; i < 500; ++i) {
            drain(4);
            const long long now = cpuNs(pid_);
            if (now == last) {
                return;
            }
            last = now;
        }
    }

    // Input, in window coordinates.
    void motion(int x, int y)
    {
        XTestFakeMotionEvent(input_, DefaultScreen(input_), originX_ + x, originY_ + y, CurrentTime);
    }
    void button(bool down) { XTestFakeButtonEvent(input_, 1, down ? True : False, CurrentTime); }
    void key(KeySym sym, bool down)
    {
        XTestFakeKeyEvent(input_, XKeysymToKeycode(input_, sym), down ? True : False, CurrentTime);
    }
    void tap(KeySym sym, KeySym modifier = NoSymbol)
    {
        if (modifier != NoSymbol) {
            key(modifier, true);
        }
        key(sym, true);
        key(sym, false);
        if (modifier != NoSymbol) {
            key(modifier, false);
        }
    }
    void click(int x, int y)
    {
        motion(x, y);
        button(true);
        button(false);
    }
    void flush() { XFlush(input_); }
    void focus(Window w)
    {
        XSetInputFocus(input_, w, RevertToParent, CurrentTime);
        XFlush(input_);
    }
    // An expose of one pixel that the application answers by flushing that pixel from its backing
    // store: it arrives on the application's connection after any input sent before it.
    void exposeProbe(int x, int y)
    {
        XEvent event{};
        event.xexpose.type = Expose;
        event.xexpose.window = window_;
        event.xexpose.x = x;
        event.xexpose.y = y;
        event.xexpose.width = 1;
        event.xexpose.height = 1;
        XSendEvent(input_, window_, False, ExposureMask, &event);
    }

    // The next top-level window that the application maps (the info window).
    Window waitForOtherWindow()
    {
        const Clock::time_point limit = Clock::now() + std::chrono::seconds(10);
        while (Clock::now() < limit) {
            XEvent event;
            if (nextEvent(event, 100) && event.type == MapNotify && event.xmap.window != window_ &&
                !event.xmap.override_redirect && windows_.count(event.xmap.window) != 0) {
                return event.xmap.window;
            }
        }
        throw std::runtime_error("the info window did not appear");
    }
    void originOf(Window w, int& x, int& y)
    {
        Window child = 0;
        XTranslateCoordinates(watch_, w, root_, 0, 0, &x, &y, &child);
    }

private:
    // The input, then the window's events until `shown` says the action is on the screen. The
    // caller lets the process settle first.
    Sample timed(const std::function<void()>& inject, const std::function<bool(const XEvent&)>& shown,
                 const std::string& late, int limitMs)
    {
        const long long cpu0 = cpuNs(pid_);
        coverageArmed_ = true;
        const Clock::time_point t0 = Clock::now();
        inject();
        XFlush(input_);
        Clock::time_point end{};
        while (end == Clock::time_point{}) {
            XEvent event;
            if (!nextEvent(event, limitMs)) {
                coverageArmed_ = false;
                throw std::runtime_error(late);
            }
            const Clock::time_point t = Clock::now();
            if (shown(event)) {
                end = t;
            }
        }
        settle();
        const long long cpu1 = cpuNs(pid_);
        coverageArmed_ = false;
        return {microseconds(end - t0), static_cast<double>(cpu1 - cpu0) / 1000.0};
    }

    std::vector<unsigned long> pixels(Rect r)
    {
        XImage* image = XGetImage(watch_, window_, r.x, r.y, static_cast<unsigned>(r.w), static_cast<unsigned>(r.h),
                                  AllPlanes, ZPixmap);
        if (image == nullptr) {
            throw std::runtime_error("cannot read the window's pixels");
        }
        std::vector<unsigned long> values;
        values.reserve(static_cast<size_t>(r.w * r.h));
        for (int y = 0; y < r.h; ++y) {
            for (int x = 0; x < r.w; ++x) {
                values.push_back(XGetPixel(image, x, y));
            }
        }
        XDestroyImage(image);
        return values;
    }

    bool nextEvent(XEvent& event, int timeoutMs)
    {
        if (XPending(watch_) == 0) {
            pollfd p{ConnectionNumber(watch_), POLLIN, 0};
            if (poll(&p, 1, timeoutMs) <= 0) {
                return false;
            }
        }
        XNextEvent(watch_, &event);
        if (event.type == CreateNotify && event.xcreatewindow.parent == root_ &&
            !event.xcreatewindow.override_redirect) {
            // Watched from its creation, so that no drawing before the map goes unseen.
            windows_[event.xcreatewindow.window] =
                XDamageCreate(watch_, event.xcreatewindow.window, XDamageReportRawRectangles);
            XFlush(watch_);
        }
        return true;
    }

    // True for a damage report on the window being timed.
    bool noteDamage(const XEvent& event)
    {
        if (event.type != damageEvent_ + XDamageNotify) {
            return false;
        }
        const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
        const Rect r{damage.area.x, damage.area.y, damage.area.width, damage.area.height};
        if (window_ == 0) {
            early_.emplace_back(damage.drawable, r);
            return false;
        }
        if (damage.drawable != window_ || !coverageArmed_) {
            return false;
        }
        coverage_.add(r, canvas_);
        return true;
    }

    void drain(int quietMs = 0)
    {
        XEvent event;
        while (nextEvent(event, quietMs)) {
            noteDamage(event);
        }
        for (const auto& [w, damage] : windows_) {
            XDamageSubtract(watch_, damage, None, None);
        }
        XFlush(watch_);
    }

    // The canvas sits 10 px into the content, which fills the window below the menu bar.
    void locate()
    {
        Window rootReturn = 0;
        int x = 0, y = 0;
        unsigned width = 0, height = 0, border = 0, depth = 0;
        XGetGeometry(watch_, window_, &rootReturn, &x, &y, &width, &height, &border, &depth);
        canvas_ = {10, static_cast<int>(height) - 560 + 10, 546, 442};
        originOf(window_, originX_, originY_);
    }

    Display* watch_ = nullptr;
    Display* input_ = nullptr;
    Window root_ = 0;
    int damageEvent_ = 0;
    std::map<Window, Damage> windows_;
    std::vector<std::pair<Drawable, Rect>> early_;
    Window window_ = 0;
    pid_t pid_ = 0;
    pid_t clipboardPid_ = 0;
    Rect canvas_;
    int originX_ = 0, originY_ = 0;
    Coverage coverage_;
    bool coverageArmed_ = false;
    bool strict_ = true;
};

Rect shifted(Rect canvas, int x, int y, int w, int h)
{
    return {canvas.x + x, canvas.y + y, w, h};
}

// A megabyte pasted into the focused spacing field through the X clipboard: the paste (Ctrl+V) until
// the field's new pixels are on the server, the CPU time per second while the caret blinks over it,
// and Return, until the scene is redrawn with the number at its end; the same idle time with the
// field's own short text for comparison; last, one keystroke after a pasted megabyte. The blinking
// caret repaints the field as well, so the field's damage alone cannot tell when the new text is
// shown: its pixels are read back after each repaint until they show it. Returns false when the
// window did not answer an action within its time limit.
bool megabyte(Driver& d, Rect c, int samples, std::vector<Result>& results)
{
    constexpr int limitMs = 300000;
    // Parts of the spacing field (below the canvas) clear of the caret: the text's start, where
    // the selected "Abstand: 90 cm" gives way to zeros, and the digits left of the caret at the end
    // of a megabyte, where a typed digit shows.
    const Rect start = shifted(c, 12, 510, 40, 18);
    const Rect end = shifted(c, 70, 510, 42, 18);
    Result idleShort{"E2E_IdleBlink_ShortText", {}, {}};
    for (int i = 0; i < samples; ++i) {
        idleShort.samples.push_back(d.idle(2000));
    }

    char path[] = "/tmp/e2e-megabyte-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) {
        throw std::runtime_error("cannot write the megabyte");
    }
    const std::string text = "Abstand: " + std::string(1 << 20, '0') + "42";
    const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    close(fd);
    if (!written) {
        unlink(path);
        throw std::runtime_error("cannot write the megabyte");
    }
    d.offerClipboard(path);

    auto paste = [&] {
        d.tap(XK_a, XK_Control_L);
        d.flush();
        d.settle();
        d.key(XK_Control_L, true);
        const Sample s = d.measureChange([&] { d.key(XK_v, true); }, start, "E2E_Paste1MB", limitMs);
        d.key(XK_v, false);
        d.key(XK_Control_L, false);
        d.flush();
        return s;
    };
    Result pasted{"E2E_Paste1MB", {}, {}}, idle{"E2E_IdleBlink_1MB", {}, {}}, taken{"E2E_Return_After1MB", {}, {}},
        keystroke{"E2E_Keystroke_After1MB", {}, {}};
    // A window that does not answer within the limit is a figure too: it is noted, and the sequence
    // ends there, as every later action would wait behind it.
    Result* current = &pasted;
    bool answered = true;
    try {
        for (int i = 0; i < samples; ++i) {
            current = &pasted;
            pasted.samples.push_back(paste());
            current = &idle;
            idle.samples.push_back(d.idle(2000));
            // Return takes the number at the end and rewrites the field to its short text.
            current = &taken;
            taken.samples.push_back(d.measure([&] { d.key(XK_Return, true); }, c, "E2E_Return_After1MB", limitMs));
            d.key(XK_Return, false);
            // Another spacing before the next paste, or its Return would take 42 again and leave
            // the scene as it is.
            d.tap(XK_a, XK_Control_L);
            d.tap(XK_9);
            d.tap(XK_0);
            d.flush();
            d.settle();
            d.measure([&] { d.tap(XK_Return); }, c, "a short value typed after the megabyte", limitMs);
        }
        current = &pasted;
        pasted.samples.push_back(paste());
        current = &keystroke;
        keystroke.samples.push_back(
            d.measureChange([&] { d.key(XK_7, true); }, end, "E2E_Keystroke_After1MB", limitMs));
    } catch (const std::runtime_error& e) {
        current->failure = e.what();
        answered = false;
    }
    for (Result* r : {&pasted, &idle, &taken, &keystroke}) {
        if (r->samples.empty() && r->failure.empty()) {
            r->failure = "not measured: an action before it got no answer";
        }
    }
    d.endClipboard();
    unlink(path);
    results.push_back(pasted);
    results.push_back(idle);
    results.push_back(idleShort);
    results.push_back(taken);
    results.push_back(keystroke);
    return answered;
}

// Times of the real application's actions in one running instance.
void windowActions(Driver& d, const std::string& app, int samples, int megabyteSamples, std::vector<Result>& results)
{
    d.start({app});
    const Rect c = d.canvas();
    const Rect whole = c;
    const Rect strip = shifted(c, 0, 362, 546, 16); // the microphones' strip that a quick redraw repaints
    d.focus(d.window());
    d.settle();

    Result dispatch{"E2E_Floor_Dispatch", {}, {}};
    for (int i = 0; i < samples; ++i) {
        const int x = c.x + (i % 2 ? 300 : 301);
        dispatch.samples.push_back(d.measure(
            [&] {
                d.motion(x, c.y + 200);
                d.exposeProbe(c.x + 500, c.y + 20);
            },
            shifted(c, 500, 20, 1, 1), "E2E_Floor_Dispatch"));
    }

    // A drag: press in the right half, then back and forth, so that every step changes the spacing.
    auto drag = [&](const char* name, Rect target) {
        Result r{name, {}, {}};
        d.motion(c.x + 300, c.y + 200);
        d.button(true);
        d.flush();
        d.settle();
        for (int i = 0; i < samples; ++i) {
            const int x = c.x + (i % 2 ? 240 : 420);
            r.samples.push_back(d.measure([&] { d.motion(x, c.y + 200); }, target, name));
        }
        d.button(false);
        d.flush();
        d.settle();
        return r;
    };
    results.push_back(drag("E2E_DragStep_Live", whole));

    // The spacing slider takes the focus with a click on its groove (which moves it a page).
    d.click(20 + 60, c.y - 10 + 480 + 8);
    d.flush();
    d.settle();
    Result slider{"E2E_SliderStep", {}, {}};
    for (int i = 0; i < samples; ++i) {
        const KeySym k = i % 2 ? XK_Left : XK_Right;
        slider.samples.push_back(d.measure([&] { d.key(k, true); }, whole, "E2E_SliderStep"));
        d.key(k, false);
        d.flush();
    }
    results.push_back(slider);

    Result preset{"E2E_Preset_ORTF", {}, {}};
    for (int i = 0; i < samples; ++i) {
        d.tap(XK_2, XK_Control_L);
        d.flush();
        d.settle();
        d.key(XK_Control_L, true);
        preset.samples.push_back(d.measure([&] { d.key(XK_5, true); }, whole, "E2E_Preset_ORTF"));
        d.key(XK_5, false);
        d.key(XK_Control_L, false);
        d.flush();
    }
    results.push_back(preset);

    // The spacing field: select all, type, then Return is timed.
    d.click(20 + 60, c.y - 10 + 518 + 11);
    d.flush();
    d.settle();
    Result typed{"E2E_TypedValue", {}, {}};
    for (int i = 0; i < samples; ++i) {
        d.tap(XK_a, XK_Control_L);
        d.tap(i % 2 ? XK_8 : XK_9);
        d.tap(XK_0);
        d.flush();
        d.settle();
        typed.samples.push_back(d.measure([&] { d.key(XK_Return, true); }, whole, "E2E_TypedValue"));
        d.key(XK_Return, false);
        d.flush();
    }
    results.push_back(typed);

    // "live drag" off: the info window's check box, then its OK button.
    d.click(457 + 44, c.y - 10 + 524 + 10);
    d.flush();
    const Window info = d.waitForOtherWindow();
    d.settle();
    int ix = 0, iy = 0, mx = 0, my = 0;
    d.originOf(info, ix, iy);
    d.originOf(d.window(), mx, my);
    d.click(ix - mx + 309 + 40, iy - my + 274 + 12);
    d.flush();
    d.settle();
    d.click(ix - mx + 309 + 40, iy - my + 323 + 10);
    d.flush();
    d.settle();
    d.focus(d.window());
    d.settle();
    results.push_back(drag("E2E_DragStep_NoLive", strip));
    results.push_back(dispatch);

    // Last, as a keystroke after a megabyte may leave the window busy for minutes; none asked for
    // (0), none pasted.
    if (megabyteSamples <= 0) {
        d.close();
        return;
    }
    d.click(20 + 60, c.y - 10 + 518 + 11);
    d.flush();
    d.settle();
    if (megabyte(d, c, megabyteSamples, results)) {
        d.close();
    } else {
        d.kill();
    }
}

// The floors: the same steps on a bare window of the same size, drawing nothing or one 32-bit blit.
void floorActions(Driver& d, const std::string& floorApp, const char* mode, const char* name, int samples,
                  std::vector<Result>& results)
{
    d.start({floorApp, mode});
    const Rect c = d.canvas();
    d.focus(d.window());
    d.settle();
    Result r{name, {}, {}};
    for (int i = 0; i < samples; ++i) {
        const int x = c.x + (i % 2 ? 240 : 420);
        r.samples.push_back(d.measure([&] { d.motion(x, c.y + 200); }, c, name));
    }
    results.push_back(r);
    d.close();
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

std::string jsonAggregate(const Result& r, const char* aggregate, double wall, double cpu)
{
    std::ostringstream out;
    out << "{\"name\": \"" << r.name << '_' << aggregate << "\", \"run_name\": \"" << r.name
        << "\", \"run_type\": \"aggregate\", \"repetitions\": " << r.samples.size() << ", \"aggregate_name\": \""
        << aggregate << "\", \"iterations\": " << r.samples.size() << ", \"real_time\": " << wall
        << ", \"cpu_time\": " << cpu << ", \"time_unit\": \"us\"}";
    return out.str();
}

std::string cpuModel()
{
    std::ifstream info("/proc/cpuinfo");
    std::string line;
    while (std::getline(info, line)) {
        if (line.rfind("model name", 0) == 0) {
            return line.substr(line.find(':') + 2);
        }
    }
    return "unknown";
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: e2e-driver APP FLOOR-APP OUT.json [samples] [starts] [megabyte-samples]\n");
        return 2;
    }
    const std::string app = argv[1];
    const std::string floorApp = argv[2];
    const std::string out = argv[3];
    const int samples = argc > 4 ? std::atoi(argv[4]) : 201;
    const int starts = argc > 5 ? std::atoi(argv[5]) : 15;
    const int megabyteSamples = argc > 6 ? std::atoi(argv[6]) : 5;
    unsetenv("QT_QPA_PLATFORM"); // the real platform of the display

    std::vector<Result> results;
    long appRss = 0, bareRss = 0;
    try {
        Driver d;
        floorActions(d, floorApp, "repaint", "E2E_Floor_Repaint", samples, results);
        floorActions(d, floorApp, "blit32", "E2E_Floor_Blit32", samples, results);
        windowActions(d, app, samples, megabyteSamples, results);

        // Start-up and close, the application and the bare window by turns.
        Result startup{"E2E_Startup", {}, {}}, close{"E2E_Close", {}, {}}, bare{"E2E_Floor_StartupBare", {}, {}};
        for (int i = 0; i < starts; ++i) {
            bare.samples.push_back(d.start({floorApp, "bare"}));
            if (i == starts - 1) {
                usleep(300000);
                d.settle();
                bareRss = residentKb(d.pid());
            }
            d.close();
            startup.samples.push_back(d.start({app}));
            if (i == starts - 1) {
                usleep(300000);
                d.settle();
                appRss = residentKb(d.pid());
            }
            close.samples.push_back(d.close());
        }
        results.push_back(startup);
        results.push_back(close);
        results.push_back(bare);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "e2e-driver: %s\n", e.what());
        return 1;
    }

    double load[3] = {0, 0, 0};
    getloadavg(load, 3);
    std::ofstream json(out);
    json << "{\"context\": {\"executable\": \"e2e-driver\", \"cpu_model\": \"" << cpuModel()
         << "\", \"num_cpus\": " << sysconf(_SC_NPROCESSORS_ONLN) << ", \"load_avg\": [" << load[0] << ", " << load[1]
         << ", " << load[2] << "], \"idle_rss_kb\": " << appRss << ", \"idle_rss_kb_bare\": " << bareRss
         << "},\n\"benchmarks\": [\n";
    std::printf("%-24s %12s %12s %12s %6s\n", "window benchmark", "wall median", "CPU median", "wall mean", "n");
    const char* sep = "";
    for (const Result& r : results) {
        if (r.samples.empty()) {
            json << sep << "{\"name\": \"" << r.name << "\", \"run_name\": \"" << r.name
                 << "\", \"error_occurred\": true, \"error_message\": \"" << r.failure << "\"}";
            sep = ",\n";
            std::printf("%-24s %s\n", r.name.c_str(), r.failure.c_str());
            continue;
        }
        std::vector<double> wall, cpu;
        for (const Sample& s : r.samples) {
            wall.push_back(s.wallUs);
            cpu.push_back(s.cpuUs);
        }
        double meanWall = 0, meanCpu = 0;
        for (size_t i = 0; i < wall.size(); ++i) {
            meanWall += wall[i] / static_cast<double>(wall.size());
            meanCpu += cpu[i] / static_cast<double>(cpu.size());
        }
        double varWall = 0, varCpu = 0;
        for (size_t i = 0; i < wall.size(); ++i) {
            varWall += (wall[i] - meanWall) * (wall[i] - meanWall);
            varCpu += (cpu[i] - meanCpu) * (cpu[i] - meanCpu);
        }
        const double n = static_cast<double>(std::max<size_t>(wall.size() - 1, 1));
        json << sep << jsonAggregate(r, "mean", meanWall, meanCpu) << ",\n"
             << jsonAggregate(r, "median", median(wall), median(cpu)) << ",\n"
             << jsonAggregate(r, "stddev", std::sqrt(varWall / n), std::sqrt(varCpu / n));
        sep = ",\n";
        std::printf("%-24s %9.0f us %9.0f us %9.0f us %6zu\n", r.name.c_str(), median(wall), median(cpu), meanWall,
                    wall.size());
        if (!r.failure.empty()) {
            std::printf("%-24s then: %s\n", "", r.failure.c_str());
        }
    }
    json << "\n]}\n";
    std::printf("idle resident memory: application %.1f MB, bare window %.1f MB (difference %+.1f MB)\n",
                static_cast<double>(appRss) / 1024.0, static_cast<double>(bareRss) / 1024.0,
                static_cast<double>(appRss - bareRss) / 1024.0);
    std::printf("load average at the end: %.2f %.2f %.2f\n", load[0], load[1], load[2]);
    return 0;
}
