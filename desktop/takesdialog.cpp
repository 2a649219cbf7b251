/*
 * Lets the user list audio files as takes, each with a direction in degrees, and render them all
 * through the pair the main window has set, either to play through Hoerprobe or to save as a .wav
 * or .flac file. A render runs on one QThread at a time, working on a Job shared with the dialog.
 * The dialog polls the Job's progress atomic while it runs and reads the rest only in ended(),
 * after the thread has finished. A change of direction or of the settled pair cancels a render in
 * flight and sets again_, so ended() starts a fresh one with the same purpose and path. While a
 * render is playing, a direction change waits on replay_ before rendering anew, and hiding the
 * dialog (other than by minimising) stops both the thread and the sound.
 */
#include "desktop/takesdialog.h"

#include "desktop/uilanguage.h"
#include "desktop/widgets/spokennotice.h"
#include "planning/audiofile.h"
#include "planning/compare.h"
#include "planning/wording.h"

#include <QButtonGroup>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QThread>
#include <QVBoxLayout>

#include <atomic>

namespace takes = planning::takes;
namespace listening = planning::listening;

// One render as the thread sees it: what it was asked, and what came of it. The window reads it only
// once the thread has ended, except for the two atomics.
struct TakesDialog::Job {
    Purpose purpose = Purpose::Play;
    QString path;
    Hoerprobe::Pair pair;
    listening::Mode mode = listening::Mode::Loudspeakers;
    int sampleRate = listening::kSampleRate;
    planning::Language language = planning::Language::German;
    std::vector<takes::Take> takes;
    // Set by the window's thread and read by the render through MixWatch; setting it ends the
    // render early.
    std::atomic<bool> cancel{false};
    // Written by the render thread, read by the progress poll; a share of 1.0 gives 1000, the top
    // of the progress bar's range.
    std::atomic<int> permille{0};

    // Filled by the render; for a save it is emptied once encoded, so only bytes carries the
    // result.
    listening::Render render;
    takes::Failure failure;
    std::vector<char> bytes; // the file to save
    std::string encodeError;

    void run()
    {
        listening::MixWatch watch;
        watch.cancel = &cancel;
        watch.progress = [this](double share) { permille = static_cast<int>(share * 1000.0); };
        render =
            takes::render(pair.spacingCm, pair.axisAngleDeg, pair.pattern, takes, mode, sampleRate, failure, watch);
        // Playing needs only the render; after a failure nothing is encoded, and ended() reports
        // the failure before it looks at bytes.
        if (purpose != Purpose::Save || failure.problem != takes::Problem::None) {
            return;
        }
        // Encoding ten minutes as FLAC takes a while too: it stays off the window's thread. The file
        // says in its comment which pair and which directions it holds, as the row's files do.
        std::vector<double> directionsDeg;
        for (const takes::Take& take : takes) {
            directionsDeg.push_back(take.directionDeg);
        }
        const std::string comment = planning::listeningDescription(pair.spacingCm, pair.axisAngleDeg, pair.pattern,
                                                                   directionsDeg, mode, language);
        planning::audiofile::Format format{};
        // The result is not checked here because saveTo() has already refused any path whose
        // format is not known.
        planning::audiofile::formatOf(path.toStdString(), format);
        bytes = planning::audiofile::encode(render, format, encodeError, comment);
        // Drops the rendered samples now that the encoded file holds them, so a ten-minute save
        // keeps only one copy.
        render = {};
    }
};

namespace {

// The rest after the last direction change before a playing render is redone; each change restarts
// the single-shot timer, so a run of spin-box steps renders only once.
constexpr int kDirectionRestMs = 400;
constexpr int kProgressPollMs = 50;

} // namespace

TakesDialog::TakesDialog(Hoerprobe* hoerprobe, PairOf pairOf, QWidget* parent)
    : QDialog(parent), hoerprobe_(hoerprobe), pairOf_(std::move(pairOf))
{
    setObjectName(QStringLiteral("EigeneAufnahmen"));
    setWindowTitle(QString::fromUtf8(planning::compareWord(planning::CompareWord::OwnTakesTitle, ui::language())));

    auto* intro = new QLabel(tr("Jede Aufnahme klingt als eine Quelle aus ihrer Richtung, alle zugleich, so wie "
                                "das Paar sie nach dem Modell aufnimmt: −90° links, 90° rechts."),
                             this);
    intro->setWordWrap(true);

    auto* list = new QGroupBox(tr("Aufnahmen"), this);
    list->setObjectName(QStringLiteral("Aufnahmen"));
    list->setAccessibleName(tr("Aufnahmen"));
    auto* rowsHolder = new QWidget;
    rowsLayout_ = new QVBoxLayout(rowsHolder);
    // The stretch stays the last item: addTakes() inserts each row's line just before it, at
    // count() - 1.
    rowsLayout_->addStretch(1);
    auto* scroll = new QScrollArea(list);
    scroll->setWidgetResizable(true);
    scroll->setWidget(rowsHolder);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setMinimumHeight(160);
    auto* listLayout = new QVBoxLayout(list);
    listLayout->addWidget(scroll);
    picks_ = new QButtonGroup(this);

    const auto button = [this](const QString& text, const char* name) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromUtf8(name));
        // The accessible name drops the mnemonic marker, so "&Entfernen" is read as "Entfernen".
        b->setAccessibleName(QString(text).remove(QLatin1Char('&')));
        b->setAutoDefault(false);
        return b;
    };
    add_ = button(tr("&Hinzufügen …"), "Hinzufuegen");
    remove_ = button(tr("&Entfernen"), "Entfernen");
    listen_ = button(tr("&Anhören"), "Anhoeren");
    save_ = button(tr("Als Audiodatei &speichern …"), "Speichern");
    cancel_ = button(tr("A&bbrechen"), "Abbrechen");
    add_->setAccessibleDescription(tr("Audiodateien als Aufnahmen hinzufügen"));
    remove_->setAccessibleDescription(tr("Die gewählte Aufnahme entfernen"));
    cancel_->setAccessibleDescription(tr("Die laufende Berechnung abbrechen"));

    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("Fortschritt"));
    progress_->setAccessibleName(tr("Fortschritt"));
    progress_->setRange(0, 1000);
    progress_->setTextVisible(false);

    message_ = new QLabel(this);
    message_->setObjectName(QStringLiteral("Meldung"));
    // What goes wrong is said at once, wherever the focus is: a screen reader hears it as it appears.
    notice_ = new SpokenNotice(this);
    message_->setWordWrap(true);
    message_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);

    auto* listButtons = new QHBoxLayout;
    listButtons->addWidget(add_);
    listButtons->addWidget(remove_);
    listButtons->addStretch(1);
    auto* soundButtons = new QHBoxLayout;
    soundButtons->addWidget(listen_);
    soundButtons->addWidget(save_);
    soundButtons->addStretch(1);
    auto* busy = new QHBoxLayout;
    busy->addWidget(progress_, 1);
    busy->addWidget(cancel_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(list, 1);
    layout->addLayout(listButtons);
    layout->addLayout(soundButtons);
    layout->addLayout(busy);
    layout->addWidget(message_);

    connect(add_, &QPushButton::clicked, this, &TakesDialog::browse);
    connect(remove_, &QPushButton::clicked, this, &TakesDialog::removeChosen);
    connect(listen_, &QPushButton::clicked, this, &TakesDialog::listen);
    connect(save_, &QPushButton::clicked, this, &TakesDialog::chooseSavePath);
    connect(cancel_, &QPushButton::clicked, this, &TakesDialog::cancelRender);
    connect(hoerprobe_, &Hoerprobe::pairSettled, this, &TakesDialog::follow);

    progressPoll_.setInterval(kProgressPollMs);
    // job_ is null between renders, so the poll then leaves the bar as showBusy() set it.
    connect(&progressPoll_, &QTimer::timeout, this, [this] {
        if (job_ != nullptr) {
            progress_->setValue(job_->permille.load());
        }
    });
    replay_.setSingleShot(true);
    replay_.setInterval(kDirectionRestMs);
    connect(&replay_, &QTimer::timeout, this, [this] {
        // By the time the rest is over the sound may have ended or a render may have started; then
        // nothing is redone.
        if (hoerprobe_->playingRender() && !rendering()) {
            start(Purpose::Play, {});
        }
    });
    // Progress bar and cancel button appear only while a render runs.
    showBusy(false);
    resize(460, 400);
}

TakesDialog::~TakesDialog()
{
    // Cancels and waits for any render, so the QThread is never destroyed while it runs.
    stopThread();
}

std::vector<takes::Take> TakesDialog::takes() const
{
    std::vector<takes::Take> out;
    for (const Row& row : rows_) {
        // The takes in list order, each with its spin box's current value.
        out.push_back({row.file.toStdString(), static_cast<double>(row.direction->value())});
    }
    return out;
}

QString TakesDialog::message() const
{
    return message_->text();
}

void TakesDialog::tell(const QString& text)
{
    message_->setText(text);
    // An empty text clears the message without announcing anything.
    if (!text.isEmpty()) {
        notice_->announce(text);
    }
}

void TakesDialog::browse()
{
    const QStringList files = QFileDialog::getOpenFileNames(
        this, tr("Aufnahmen hinzufügen"), QString(),
        tr("Audiodateien (*.wav *.flac *.ogg *.oga *.aif *.aiff *.aifc *.au *.caf *.w64 *.rf64 *.mp3);;"
           "Alle Dateien (*)"));
    if (!files.isEmpty()) {
        addTakes(files);
    }
}

void TakesDialog::addTakes(const QStringList& files)
{
    QStringList refused;
    const auto language = ui::language();
    // Each file is checked against the list as it stands, including files accepted earlier in the
    // same call, so once the list holds kMaxTakes every further file is refused as TooMany.
    for (const QString& file : files) {
        std::vector<takes::Take> all = takes();
        all.push_back({file.toStdString(), 0.0});
        const int index = static_cast<int>(all.size()) - 1;
        takes::Failure failure;
        if (all.size() > static_cast<size_t>(takes::kMaxTakes)) {
            failure = {takes::Problem::TooMany, index, {}};
        } else {
            failure = takes::check(all.back(), index);
        }
        if (failure.problem != takes::Problem::None) {
            // Refused files are only worded, never added; their wordings are joined, one per line,
            // into the message.
            refused << QString::fromStdString(takes::wordingOf(failure, all, language));
            continue;
        }
        Row row;
        row.file = file;
        const QString name = QFileInfo(file).fileName();
        row.pick = new QRadioButton(name);
        row.pick->setAccessibleName(name);
        row.pick->setAccessibleDescription(file);
        row.pick->setToolTip(file);
        row.direction = new QSpinBox;
        row.direction->setRange(-90, 90);
        row.direction->setSuffix(QStringLiteral("°"));
        row.direction->setAccessibleName(tr("Richtung von %1").arg(name));
        row.direction->setAccessibleDescription(tr("Grad, −90 links bis 90 rechts"));
        picks_->addButton(row.pick);
        auto* line = new QHBoxLayout;
        line->addWidget(row.pick, 1);
        line->addWidget(row.direction);
        // Inserted before the trailing stretch so the rows stay at the top.
        rowsLayout_->insertLayout(rowsLayout_->count() - 1, line);
        QSpinBox* spin = row.direction;
        // The row is found by its spin box rather than by index, because rows_ holds copies and
        // indexes shift when a row is removed; marking it moved keeps spread() from resetting it.
        connect(spin, &QSpinBox::valueChanged, this, [this, spin] {
            for (Row& r : rows_) {
                if (r.direction == spin) {
                    r.moved = true;
                }
            }
            directionChanged();
        });
        rows_.push_back(row);
        // The newest take becomes the chosen one, so Entfernen acts on it.
        rows_.back().pick->setChecked(true);
    }
    // Spreading once after the loop, with signals blocked inside, means directionChanged() runs
    // once for the whole batch.
    spread();
    tell(refused.join(QLatin1Char('\n')));
    directionChanged();
}

void TakesDialog::spread()
{
    int unmoved = 0;
    for (const Row& row : rows_) {
        unmoved += row.moved ? 0 : 1;
    }
    // Takes the user has not moved share the spread directions in list order; moved takes keep
    // their values.
    const std::vector<int> directions = takes::spreadDirections(unmoved);
    size_t next = 0;
    for (Row& row : rows_) {
        if (!row.moved) {
            // Blocked so that setting the value neither marks the row as moved nor sets off a
            // render.
            const QSignalBlocker quiet(row.direction);
            row.direction->setValue(directions[next++]);
        }
    }
}

void TakesDialog::removeChosen()
{
    for (size_t i = 0; i < rows_.size(); ++i) {
        if (!rows_[i].pick->isChecked()) {
            continue;
        }
        // Copied before erase, which would invalidate the reference.
        Row row = rows_[i];
        rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(i));
        picks_->removeButton(row.pick);
        delete row.pick;
        delete row.direction;
        // The row's line is empty now.
        for (int at = 0; at < rowsLayout_->count(); ++at) {
            QLayoutItem* item = rowsLayout_->itemAt(at);
            if (item->layout() != nullptr && item->layout()->count() == 0) {
                delete rowsLayout_->takeAt(at);
                break;
            }
        }
        // The choice moves on to the take that took its place, so that Entfernen can go on.
        if (!rows_.empty()) {
            // For example, removing the last of three rows (i = 2) leaves two, and min(2, 1)
            // chooses the new last row.
            rows_[std::min(i, rows_.size() - 1)].pick->setChecked(true);
            rows_[std::min(i, rows_.size() - 1)].pick->setFocus();
        }
        spread();
        tell({});
        directionChanged();
        return;
    }
}

void TakesDialog::directionChanged()
{
    // The takes that sound, or are about to, follow what the list says.
    if (rendering()) {
        // ended() sees again_ and starts a render with the new directions.
        again_ = true;
        job_->cancel = true;
    } else if (hoerprobe_->playingRender()) {
        replay_.start();
    }
}

void TakesDialog::listen()
{
    start(Purpose::Play, {});
}

void TakesDialog::chooseSavePath()
{
    // The suggested file name follows the listening mode.
    const bool headphones = hoerprobe_->mode() == listening::Mode::Headphones;
    const QString path = QFileDialog::getSaveFileName(this, tr("Eigene Aufnahmen speichern"),
                                                      headphones ? tr("Eigene Aufnahmen Kopfhörer.wav")
                                                                 : tr("Eigene Aufnahmen Lautsprecher.wav"),
                                                      tr("Audiodateien (*.wav *.flac)"));
    if (!path.isEmpty()) {
        saveTo(path);
    }
}

void TakesDialog::saveTo(const QString& path)
{
    planning::audiofile::Format format{};
    // The format is checked before rendering, so a wrong extension is reported at once rather than
    // after a long render.
    if (!planning::audiofile::formatOf(path.toStdString(), format)) {
        tell(tr("Eigene Aufnahmen werden als .wav oder .flac gespeichert, nicht als „%1“.")
                 .arg(QFileInfo(path).fileName()));
        return;
    }
    start(Purpose::Save, path);
}

void TakesDialog::start(Purpose purpose, const QString& path)
{
    if (rendering()) {
        // One render at a time: the one in flight makes way for this one.
        stopThread();
    }
    again_ = false;
    const std::vector<takes::Take> all = takes();
    // With no takes no thread is started; only the NoTakes wording is shown.
    if (all.empty()) {
        tell(QString::fromStdString(takes::wordingOf({takes::Problem::NoTakes, -1, {}}, all, ui::language())));
        return;
    }
    int sampleRate = listening::kSampleRate; // files keep the default rate, as the row's do
    if (purpose == Purpose::Play) {
        sampleRate = hoerprobe_->deviceRenderRate();
        // A rate of 0 is taken as no usable device, and Hoerprobe's own message says why.
        if (sampleRate == 0) {
            tell(hoerprobe_->message());
            return;
        }
        // What plays is the pair and the directions of before: it ends rather than mislead.
        if (hoerprobe_->playingRender()) {
            hoerprobe_->stop();
        }
    }
    auto job = std::make_shared<Job>();
    job->purpose = purpose;
    job->path = path;
    // A snapshot of the pair; follow() compares later pairs against it.
    job->pair = pairOf_();
    job->mode = hoerprobe_->mode();
    job->sampleRate = sampleRate;
    job->language = ui::language();
    job->takes = all;
    job_ = job;
    // The lambda holds its own shared_ptr, so the Job outlives job_ being reset or moved out.
    thread_ = QThread::create([job] { job->run(); });
    // finished is emitted on the worker thread, so ended() runs later on the dialog's thread.
    connect(thread_, &QThread::finished, this, &TakesDialog::ended);
    tell({});
    showBusy(true);
    thread_->start();
}

void TakesDialog::ended()
{
    // Guards against a finished signal arriving after stopThread() has already deleted the thread.
    if (thread_ == nullptr) {
        return;
    }
    thread_->wait();
    delete thread_;
    thread_ = nullptr;
    const std::shared_ptr<Job> job = std::move(job_);
    showBusy(false);
    const auto language = ui::language();
    if (again_) {
        // A render cancelled for a change is redone with the same purpose and path, a save
        // included; nothing is reported and renderEnded is not emitted.
        start(job->purpose, job->path);
        return;
    }
    if (job->failure.problem != takes::Problem::None) {
        // Worded against the takes as the Job rendered them, so the failure's index names the
        // right file.
        tell(QString::fromStdString(takes::wordingOf(job->failure, job->takes, language)));
    } else if (job->purpose == Purpose::Play) {
        if (hoerprobe_->playRender(job->render)) {
            // Remembered only once playback has started; follow() compares new pairs against it.
            playedPair_ = job->pair;
        } else {
            tell(hoerprobe_->message());
        }
    } else if (job->bytes.empty()) {
        tell(tr("Die Aufnahmen konnten nicht gespeichert werden: %1").arg(QString::fromStdString(job->encodeError)));
    } else {
        // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
        // write leaves any earlier file in place.
        QSaveFile file(job->path);
        const auto size = static_cast<qint64>(job->bytes.size());
        if (!file.open(QIODevice::WriteOnly) || file.write(job->bytes.data(), size) != size || !file.commit()) {
            tell(tr("Die Aufnahmen konnten nicht gespeichert werden: %1").arg(file.errorString()));
        } else {
            tell(tr("Gespeichert: %1").arg(QFileInfo(job->path).fileName()));
        }
    }
    emit renderEnded();
}

void TakesDialog::cancelRender()
{
    if (rendering()) {
        // Cleared so that ended() reports this render's outcome instead of starting it again.
        again_ = false;
        job_->cancel = true;
    }
}

void TakesDialog::follow(Hoerprobe::Pair pair)
{
    if (rendering()) {
        // A settled pair equal to the one being rendered changes nothing.
        if (!(job_->pair == pair)) {
            again_ = true;
            job_->cancel = true;
        }
    } else if (hoerprobe_->playingRender() && !(playedPair_ == pair)) {
        start(Purpose::Play, {});
    }
}

void TakesDialog::showBusy(bool busy)
{
    progress_->setVisible(busy);
    cancel_->setVisible(busy);
    // The bar starts at 0 for each render and is reset when it ends.
    progress_->setValue(0);
    if (busy) {
        progressPoll_.start();
    } else {
        progressPoll_.stop();
    }
}

void TakesDialog::stopThread()
{
    if (thread_ == nullptr) {
        return;
    }
    job_->cancel = true;
    // wait() blocks the dialog's thread until the render notices cancel and returns.
    disconnect(thread_, nullptr, this, nullptr);
    thread_->wait();
    delete thread_;
    thread_ = nullptr;
    job_.reset();
    // No restart is owed for a render that was stopped outright.
    again_ = false;
}

void TakesDialog::hideEvent(QHideEvent* event)
{
    // Closed, the dialog can no longer follow the pair: its render and its sound end with it. Minimised
    // by the window manager, it goes on.
    if (!event->spontaneous()) {
        stopThread();
        showBusy(false);
        if (hoerprobe_->playingRender()) {
            hoerprobe_->stop();
        }
    }
    QDialog::hideEvent(event);
}
