// The pair made audible in the window: the listening render played through the desktop's sound
// server (Qt Multimedia speaks to PulseAudio, which PipeWire desktops serve too) at the server's own
// rate where the render has it, and saved as a sound file. A row plays to its last sample; a change of
// the pair while it plays starts it again at once with the new pair, "Anhalten" ends it at once. With a
// kept pair, A and B swap places in the row while it plays, at the same moment of it.
#pragma once

#include "planning/listening.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>
#include <optional>

class QAudioSink;

class Hoerprobe : public QObject
{
    Q_OBJECT

public:
    struct Pair {
        int spacingCm = 0;
        int axisAngleDeg = 0;
        int pattern = 0;
        bool operator==(const Pair&) const = default;
    };

    explicit Hoerprobe(QObject* parent = nullptr);
    ~Hoerprobe() override;

    // Starts the row for the pair; false with the reason in message() when there is no sound output.
    bool play(Pair pair, planning::listening::Mode mode);
    void stop();
    bool playing() const;
    // While the row plays, a new pair starts it again; whoever plays renders of their own hears of the
    // change through pairSettled.
    void follow(Pair pair);

    // A comparison: the pair kept beside the one that plays (none ends it). While one is kept, both
    // pairs play at one gain, the smaller of their own two, so that the louder pair is heard louder:
    // an A/B comparison that evened out their levels would mislead the ear.
    void keep(std::optional<Pair> kept);
    // A/B while the row plays: `pair` takes over the row at the first frame the sound server does not
    // have yet, the same moment of the row, after a short crossfade; `kept` becomes the kept pair.
    // Nothing starts again. Not playing, only the kept pair changes.
    void switchTo(Pair pair, Pair kept);
    // The crossfade of a switch: 10 ms, short enough to hear the two pairs on the same burst, long
    // enough not to click.
    static int crossfadeFrames(int sampleRate) { return sampleRate / 100; }
    // The frame of the row at which the last switch began, -1 before any (read by the tests).
    qsizetype switchedAt() const { return switchedAt_; }
    // The gain both pairs play at while a comparison is kept (read by the tests): 0 without one.
    double sharedGain() const { return sharedGain_; }
    // The rate a render for the sound server is made at; 0 with the reason in message() when there is
    // no sound output.
    int deviceRenderRate();
    // Plays a render made elsewhere (own takes through the pair) at deviceRenderRate(), in place of
    // what plays; a change of the pair leaves it to whoever made it. False with the reason in message().
    bool playRender(const planning::listening::Render& render);
    // Whether what plays is such a render rather than the row.
    bool playingRender() const { return playing() && !row_; }

    // Writes the row for the pair as WAV or FLAC (by the extension), whole or not at all; false with
    // the reason in message().
    bool save(Pair pair, planning::listening::Mode mode, const QString& path);

    planning::listening::Mode mode() const { return mode_; }
    QString message() const { return message_; }

    // The rate a row is rendered at for a sound server running at `deviceRate` Hz: that rate where the
    // render has it, else the nearer of the render's rates (the server resamples).
    static int renderRateFor(int deviceRate);
    // The rate of the row that plays or played last.
    int sampleRate() const { return sampleRate_; }
    // What was handed to the sound server for that row: its samples, then the silence that lets the
    // server play them out (read by the tests).
    const QByteArray& handedOver() const { return bytes_; }

    // How many rows were rendered for playing (read by the tests).
    int rendersPlayed = 0;

signals:
    // The pair once a change of it is complete.
    void pairSettled(Hoerprobe::Pair pair);

private:
    struct Rendered {
        Pair pair;
        planning::listening::Render render;
    };
    void endOnceHeard();
    // The render of a pair for the row that plays, reused where one of the two already has it.
    planning::listening::Render renderFor(Pair pair) const;
    // Writes samples of a render, scaled to the shared gain, into the bytes from `frame` on.
    void writeFrames(const planning::listening::Render& from, qsizetype frame, qsizetype count);
    float factorFor(const planning::listening::Render& render) const;
    void findSharedGain();
    bool start(const planning::listening::Render& render, bool row);

    QAudioSink* sink_ = nullptr;
    QBuffer buffer_;
    QByteArray bytes_;
    // From the moment the server has every byte until it has played them.
    QTimer playOut_;
    QElapsedTimer handedOverAll_;
    qint64 endUSecs_ = 0;
    int sampleRate_ = planning::listening::kSampleRate;
    Pair pair_;
    std::optional<Pair> kept_;
    std::optional<Rendered> playingRender_; // while the row plays
    std::optional<Rendered> keptRender_;    // while the row plays with a kept pair
    double sharedGain_ = 0.0;
    bool asFloat_ = true;
    qsizetype switchedAt_ = -1;
    planning::listening::Mode mode_ = planning::listening::Mode::Loudspeakers;
    bool row_ = true;
    QString message_;
};
