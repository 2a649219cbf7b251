#include "desktop/hoerprobe.h"

#include "planning/audiofile.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QFileInfo>
#include <QMediaDevices>
#include <QSaveFile>

#include <cmath>

namespace {

constexpr auto kNoOutput = QT_TRANSLATE_NOOP("Hoerprobe",
                                             "Keine Tonausgabe gefunden. Die Hörprobe braucht einen Soundserver "
                                             "(PulseAudio oder PipeWire) mit einem Ausgabegerät; alles andere "
                                             "arbeitet wie bisher.");

planning::listening::Render renderOf(Hoerprobe::Pair pair, planning::listening::Mode mode)
{
    return planning::listening::render(pair.spacingCm, pair.axisAngleDeg, pair.pattern,
                                       planning::listening::defaultSources(), mode);
}

} // namespace

Hoerprobe::Hoerprobe(QObject* parent) : QObject(parent)
{
}

Hoerprobe::~Hoerprobe()
{
    stop();
}

bool Hoerprobe::play(Pair pair, planning::listening::Mode mode)
{
    stop();
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) {
        message_ = tr(kNoOutput);
        return false;
    }
    QAudioFormat format;
    format.setSampleRate(planning::listening::kSampleRate);
    format.setChannelCount(2);
    format.setSampleFormat(QAudioFormat::Float);
    const bool asFloat = device.isFormatSupported(format);
    if (!asFloat) {
        format.setSampleFormat(QAudioFormat::Int16);
    }
    pair_ = pair;
    mode_ = mode;
    const planning::listening::Render render = renderOf(pair, mode);
    ++rendersPlayed;
    if (asFloat) {
        bytes_ = QByteArray(reinterpret_cast<const char*>(render.samples.data()),
                            static_cast<qsizetype>(render.samples.size() * sizeof(float)));
    } else {
        bytes_.resize(static_cast<qsizetype>(render.samples.size() * sizeof(qint16)));
        auto* to = reinterpret_cast<qint16*>(bytes_.data());
        for (size_t i = 0; i < render.samples.size(); ++i) {
            to[i] = static_cast<qint16>(std::lround(static_cast<double>(render.samples[i]) * 32767.0));
        }
    }
    buffer_.close();
    buffer_.setData(bytes_);
    buffer_.open(QIODevice::ReadOnly);
    sink_ = new QAudioSink(device, format, this);
    connect(sink_, &QAudioSink::stateChanged, this, [this](QAudio::State state) {
        // The row played to its end: nothing more to follow.
        if (state == QAudio::IdleState && sink_ != nullptr && buffer_.atEnd()) {
            stop();
        }
    });
    // Half a second ahead in the server: a busy moment of the program leaves no gap in the sound.
    sink_->setBufferSize(format.bytesForDuration(500000));
    sink_->start(&buffer_);
    if (sink_->error() != QAudio::NoError) {
        stop();
        message_ = tr(kNoOutput);
        return false;
    }
    return true;
}

void Hoerprobe::stop()
{
    if (sink_ != nullptr) {
        QAudioSink* sink = sink_;
        sink_ = nullptr;
        sink->stop();
        sink->deleteLater();
    }
    buffer_.close();
}

bool Hoerprobe::playing() const
{
    return sink_ != nullptr;
}

void Hoerprobe::follow(Pair pair)
{
    if (playing() && !(pair == pair_)) {
        play(pair, mode_);
    }
}

bool Hoerprobe::save(Pair pair, planning::listening::Mode mode, const QString& path)
{
    planning::audiofile::Format format{};
    if (!planning::audiofile::formatOf(path.toStdString(), format)) {
        message_ = tr("Die Hörprobe wird als .wav oder .flac gespeichert, nicht als „%1“.").arg(QFileInfo(path).fileName());
        return false;
    }
    std::string error;
    const std::vector<char> bytes = planning::audiofile::encode(renderOf(pair, mode), format, error);
    if (bytes.empty()) {
        message_ = tr("Die Hörprobe konnte nicht gespeichert werden: %1").arg(QString::fromStdString(error));
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size()) ||
        !file.commit()) {
        message_ = tr("Die Hörprobe konnte nicht gespeichert werden: %1").arg(file.errorString());
        return false;
    }
    return true;
}
