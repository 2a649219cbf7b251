// The pair made audible in the window: the listening render played through the desktop's sound
// server (Qt Multimedia speaks to PulseAudio, which PipeWire desktops serve too) and saved as a sound
// file. A change of the pair while the row plays starts the row again with the new pair.
#pragma once

#include "planning/listening.h"

#include <QBuffer>
#include <QObject>
#include <QString>

#include <memory>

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
    // While the row plays, a new pair starts it again.
    void follow(Pair pair);

    // Writes the row for the pair as WAV or FLAC (by the extension), whole or not at all; false with
    // the reason in message().
    bool save(Pair pair, planning::listening::Mode mode, const QString& path);

    planning::listening::Mode mode() const { return mode_; }
    QString message() const { return message_; }

    // How many rows were rendered for playing (read by the tests).
    int rendersPlayed = 0;

private:
    QAudioSink* sink_ = nullptr;
    QBuffer buffer_;
    QByteArray bytes_;
    Pair pair_;
    planning::listening::Mode mode_ = planning::listening::Mode::Loudspeakers;
    QString message_;
};
