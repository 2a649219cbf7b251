#include "desktop/hoerprobe.h"

#include "desktop/uilanguage.h"
#include "planning/wording.h"

#include "planning/audiofile.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QFileInfo>
#include <QMediaDevices>
#include <QSaveFile>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

constexpr auto kNoOutput =
    QT_TRANSLATE_NOOP("Hoerprobe", "Keine Tonausgabe gefunden. Die Hörprobe braucht einen Soundserver "
                                   "(PulseAudio oder PipeWire) mit einem Ausgabegerät; alles andere "
                                   "arbeitet wie bisher.");

planning::listening::Render renderOf(Hoerprobe::Pair pair, planning::listening::Mode mode, int sampleRate)
{
    return planning::listening::render(pair.spacingCm, pair.axisAngleDeg, pair.pattern,
                                       planning::listening::defaultSources(), mode, sampleRate);
}

// Half a second ahead in the server: a busy moment of the program leaves no gap in the sound.
constexpr qint64 kAheadUSecs = 500000;
// How often the end of a row is looked for once the server has all of it.
constexpr int kPlayOutPollMs = 20;
// Should the server never report the row as played, it ends this long after it got its last bytes:
// far beyond any buffer the server keeps.
constexpr qint64 kPlayOutLimitMs = 3000;

} // namespace

Hoerprobe::Hoerprobe(QObject* parent) : QObject(parent)
{
    playOut_.setInterval(kPlayOutPollMs);
    connect(&playOut_, &QTimer::timeout, this, &Hoerprobe::endOnceHeard);
}

Hoerprobe::~Hoerprobe()
{
    stop();
}

int Hoerprobe::renderRateFor(int deviceRate)
{
    using planning::listening::kSampleRate;
    using planning::listening::kVideoSampleRate;
    if (planning::listening::supportedRate(deviceRate)) {
        return deviceRate;
    }
    return std::abs(deviceRate - kVideoSampleRate) < std::abs(deviceRate - kSampleRate) ? kVideoSampleRate
                                                                                        : kSampleRate;
}

int Hoerprobe::deviceRenderRate()
{
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) {
        message_ = tr(kNoOutput);
        return 0;
    }
    // At the server's own rate nothing is resampled on the way to the loudspeakers.
    return renderRateFor(device.preferredFormat().sampleRate());
}

bool Hoerprobe::play(Pair pair, planning::listening::Mode mode)
{
    stop();
    const int sampleRate = deviceRenderRate();
    if (sampleRate == 0) {
        return false;
    }
    pair_ = pair;
    mode_ = mode;
    switchedAt_ = -1;
    playingRender_ = Rendered{pair, renderOf(pair, mode, sampleRate)};
    keptRender_.reset();
    if (kept_) {
        keptRender_ = Rendered{*kept_, renderOf(*kept_, mode, sampleRate)};
    }
    findSharedGain();
    ++rendersPlayed;
    return start(playingRender_->render, true);
}

bool Hoerprobe::playRender(const planning::listening::Render& render)
{
    stop();
    // A render made elsewhere plays as it is: no pair of the row to switch to, no gain to share.
    switchedAt_ = -1;
    findSharedGain();
    return start(render, false);
}

bool Hoerprobe::start(const planning::listening::Render& render, bool row)
{
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) {
        message_ = tr(kNoOutput);
        return false;
    }
    const int sampleRate = render.sampleRate;
    QAudioFormat format;
    format.setSampleRate(sampleRate);
    format.setChannelCount(2);
    format.setSampleFormat(QAudioFormat::Float);
    const bool asFloat = device.isFormatSupported(format);
    if (!asFloat) {
        format.setSampleFormat(QAudioFormat::Int16);
    }
    row_ = row;
    sampleRate_ = sampleRate;
    asFloat_ = asFloat;
    // The row, then as much silence as the buffer asked of the server. Qt reports the sink idle once
    // the server has the last bytes, with up to a buffer of them still to be heard, and its count of
    // what was played runs ahead of the loudspeakers by what the server misjudges of its own latency.
    // Waiting until that count has passed the silence too ends the row in the silence, never in the row.
    const qsizetype rowBytes = format.bytesForFrames(render.frames());
    buffer_.close();
    bytes_ = QByteArray(rowBytes + format.bytesForDuration(kAheadUSecs), '\0');
    writeFrames(render, 0, render.frames());
    endUSecs_ = format.durationForFrames(static_cast<qint32>(bytes_.size() / format.bytesPerFrame()));
    // The sink reads these very bytes, so that a switch of the pair reaches what it has not read yet.
    buffer_.setBuffer(&bytes_);
    buffer_.open(QIODevice::ReadOnly);
    sink_ = new QAudioSink(device, format, this);
    connect(sink_, &QAudioSink::stateChanged, this, [this, sink = sink_](QAudio::State state) {
        if (state == QAudio::IdleState && sink == sink_ && buffer_.atEnd() && !playOut_.isActive()) {
            handedOverAll_.start();
            playOut_.start();
        }
    });
    sink_->setBufferSize(format.bytesForDuration(kAheadUSecs));
    sink_->start(&buffer_);
    if (sink_->error() != QAudio::NoError) {
        stop();
        message_ = tr(kNoOutput);
        return false;
    }
    return true;
}

void Hoerprobe::endOnceHeard()
{
    if (sink_ == nullptr) {
        playOut_.stop();
        return;
    }
    if (sink_->processedUSecs() >= endUSecs_ || handedOverAll_.elapsed() > kPlayOutLimitMs) {
        stop();
    }
}

void Hoerprobe::stop()
{
    playOut_.stop();
    if (sink_ != nullptr) {
        QAudioSink* sink = sink_;
        sink_ = nullptr;
        sink->stop();
        sink->deleteLater();
    }
    buffer_.close();
    playingRender_.reset();
    keptRender_.reset();
}

bool Hoerprobe::playing() const
{
    return sink_ != nullptr;
}

void Hoerprobe::follow(Pair pair)
{
    emit pairSettled(pair);
    if (playing() && row_ && !(pair == pair_)) {
        play(pair, mode_);
    }
}

void Hoerprobe::keep(std::optional<Pair> kept)
{
    kept_ = kept;
    keptRender_.reset();
    if (playing() && row_ && kept_) {
        keptRender_ = Rendered{*kept_, renderFor(*kept_)};
    }
    // The row already handed over keeps its level; the shared gain holds from the first switch on.
    findSharedGain();
}

void Hoerprobe::switchTo(Pair pair, Pair kept)
{
    if (!playing() || !playingRender_) {
        kept_ = kept;
        return;
    }
    Rendered next{pair, renderFor(pair)};
    Rendered nextKept{kept, renderFor(kept)};
    playingRender_ = std::move(next);
    keptRender_ = std::move(nextKept);
    pair_ = pair;
    kept_ = kept;
    findSharedGain();

    const planning::listening::Render& render = playingRender_->render;
    const int bytesPerFrame = asFloat_ ? int(2 * sizeof(float)) : int(2 * sizeof(qint16));
    // A frame the server has begun to read is its own: the switch starts at the next whole one.
    const qsizetype frame = (buffer_.pos() + bytesPerFrame - 1) / bytesPerFrame;
    const qsizetype rowFrames = render.frames();
    if (frame >= rowFrames) {
        return; // the server has the whole row; what it plays out is the old pair's end
    }
    switchedAt_ = frame;
    // A raised-cosine crossfade from what the sink would have read to the other pair's samples.
    const qsizetype fade = std::min<qsizetype>(crossfadeFrames(sampleRate_), rowFrames - frame);
    const float factor = factorFor(render);
    for (qsizetype i = 0; i < fade; ++i) {
        const double w = 0.5 - 0.5 * std::cos(3.14159265358979323846 * double(i + 1) / double(fade + 1));
        for (qsizetype c = 0; c < 2; ++c) {
            const qsizetype at = 2 * (frame + i) + c;
            const double before = asFloat_ ? double(reinterpret_cast<const float*>(bytes_.constData())[at])
                                           : double(reinterpret_cast<const qint16*>(bytes_.constData())[at]) / 32767.0;
            const double after = double(render.samples[static_cast<size_t>(at)] * factor);
            const double mixed = before + w * (after - before);
            if (asFloat_) {
                reinterpret_cast<float*>(bytes_.data())[at] = static_cast<float>(mixed);
            } else {
                reinterpret_cast<qint16*>(bytes_.data())[at] = static_cast<qint16>(std::lround(mixed * 32767.0));
            }
        }
    }
    writeFrames(render, frame + fade, rowFrames - frame - fade);
}

planning::listening::Render Hoerprobe::renderFor(Pair pair) const
{
    for (const std::optional<Rendered>* known : {&playingRender_, &keptRender_}) {
        if (*known && (*known)->pair == pair) {
            return (*known)->render;
        }
    }
    return renderOf(pair, mode_, sampleRate_);
}

void Hoerprobe::findSharedGain()
{
    sharedGain_ = playingRender_ && keptRender_ ? std::min(playingRender_->render.gain, keptRender_->render.gain) : 0.0;
}

float Hoerprobe::factorFor(const planning::listening::Render& render) const
{
    // Exactly 1 for the pair whose own gain is the shared one, so its samples pass unchanged.
    return sharedGain_ > 0.0 && render.gain > sharedGain_ ? static_cast<float>(sharedGain_ / render.gain) : 1.0f;
}

void Hoerprobe::writeFrames(const planning::listening::Render& from, qsizetype frame, qsizetype count)
{
    const float factor = factorFor(from);
    const auto first = static_cast<size_t>(2 * frame);
    const auto end = first + static_cast<size_t>(2 * count);
    if (asFloat_) {
        auto* to = reinterpret_cast<float*>(bytes_.data());
        for (size_t i = first; i < end; ++i) {
            to[i] = factor == 1.0f ? from.samples[i] : from.samples[i] * factor;
        }
    } else {
        auto* to = reinterpret_cast<qint16*>(bytes_.data());
        for (size_t i = first; i < end; ++i) {
            to[i] = static_cast<qint16>(std::lround(static_cast<double>(from.samples[i] * factor) * 32767.0));
        }
    }
}

bool Hoerprobe::save(Pair pair, planning::listening::Mode mode, const QString& path)
{
    planning::audiofile::Format format{};
    if (!planning::audiofile::formatOf(path.toStdString(), format)) {
        message_ =
            tr("Die Hörprobe wird als .wav oder .flac gespeichert, nicht als „%1“.").arg(QFileInfo(path).fileName());
        return false;
    }
    std::string error;
    // The one place where the row becomes the file's bytes; files keep the default rate. The file says
    // in its comment which pair and which sources it holds, in the program's language.
    const planning::listening::Render row = renderOf(pair, mode, planning::listening::kSampleRate);
    const std::string comment = planning::listeningDescription(pair.spacingCm, pair.axisAngleDeg, pair.pattern,
                                                               row.sourcesDeg, mode, ui::language());
    const std::vector<char> bytes = planning::audiofile::encode(row, format, error, comment);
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
