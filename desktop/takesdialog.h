// "Eigene Aufnahmen": the user's own takes, each a sound file at a direction, heard all at once as the
// pair picks them up, through the Hörprobe's loudspeakers or headphones, or saved as a sound file. The
// render runs in a thread of its own, so a take of ten minutes never stops the window; it shows its
// progress and can be cancelled, and a change of the pair while it renders or plays renders it again.
#pragma once

#include "desktop/hoerprobe.h"
#include "planning/listening.h"
#include "planning/takes.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

class QButtonGroup;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QThread;
class QVBoxLayout;
class SpokenNotice;

class TakesDialog : public QDialog
{
    Q_OBJECT

public:
    // The pair the window shows now.
    using PairOf = std::function<Hoerprobe::Pair()>;

    TakesDialog(Hoerprobe* hoerprobe, PairOf pairOf, QWidget* parent = nullptr);
    ~TakesDialog() override;

    // Adds the files as takes, each checked as the render will read it; a refused file is left out and
    // the dialog says why. The directions of the takes nobody has moved spread anew.
    void addTakes(const QStringList& files);
    // Removes the chosen take.
    void removeChosen();
    // Renders the takes for the sound server and plays them in the mode chosen in the menu.
    void listen();
    // Renders the takes and writes them as WAV or FLAC (by the extension), whole or not at all.
    void saveTo(const QString& path);
    // Stops a render in flight; nothing of it is played or written.
    void cancelRender();

    std::vector<planning::takes::Take> takes() const;
    bool rendering() const { return thread_ != nullptr; }
    QString message() const;

signals:
    // A render ended: played, written, refused or cancelled (message() says which went wrong).
    void renderEnded();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    struct Row {
        QString file;
        QRadioButton* pick = nullptr;
        QSpinBox* direction = nullptr;
        bool moved = false; // set by the user: kept when takes come and go
    };
    struct Job;
    enum class Purpose { Play, Save };

    void browse();
    void chooseSavePath();
    void start(Purpose purpose, const QString& path);
    void ended();
    void follow(Hoerprobe::Pair pair);
    void directionChanged();
    void spread();
    void tell(const QString& text);
    void showBusy(bool busy);
    void stopThread();

    Hoerprobe* hoerprobe_;
    PairOf pairOf_;
    std::vector<Row> rows_;
    QVBoxLayout* rowsLayout_ = nullptr;
    QButtonGroup* picks_ = nullptr;
    QPushButton* add_ = nullptr;
    QPushButton* remove_ = nullptr;
    QPushButton* listen_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* message_ = nullptr;
    SpokenNotice* notice_ = nullptr;
    QTimer progressPoll_;
    // A direction moved while the takes play renders them again once it rests.
    QTimer replay_;

    // The pair of the takes that play.
    Hoerprobe::Pair playedPair_;

    QThread* thread_ = nullptr;
    std::shared_ptr<Job> job_;
    // The render in flight is to start again once it has stopped (the pair or a direction changed).
    bool again_ = false;
};
