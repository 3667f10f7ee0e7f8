#include "windows/form1.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>

#include "display/geometry.h"
#include "platform/colors.h"
#include "platform/fonts.h"
#include "platform/message_box.h"
#include "platform/picture_box.h"
#include "platform/process.h"
#include "platform/twips.h"
#include "platform/window_services.h"
#include "windows/form2.h"
#include "windows/form3.h"
#include "windows/help_window.h"
#include "windows/keskita.h"
#include "windows/pictures.h"

namespace pilvikit::windows {

namespace {

constexpr std::uint32_t kPaleYellow = 0x00C0FFFF;

// The client area: the gradient at its own size from the top-left corner, cut off at the
// window's edges.
class Background : public QWidget {
public:
    explicit Background(QWidget* parent) : QWidget(parent), picture_(loadPicture("tausta.bmp"))
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.drawImage(0, 0, picture_);
    }

private:
    QImage picture_;
};

QLabel* makeLabel(QWidget* parent, const QRect& box, const char* text, std::uint32_t colour, double points = 8.25)
{
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setGeometry(box);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(true);
    label->setFont(platform::layoutFont(points));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, platform::toQColor(colour));
    label->setPalette(palette);
    return label;
}

}  // namespace

Form1::Form1(platform::SoundPlayer& sound, QWidget* parent)
    : QMainWindow(parent), sounds_(sound), endProcess_(platform::endProcess),
      storyWindow_(std::make_unique<OnDemand<Form2>>()), infoWindow_(std::make_unique<OnDemand<Form3>>())
{
    setWindowTitle(QStringLiteral("Pilvikit suoraan"));
    // The layout is made for one size: no maximise button, no resizing.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    auto* client = new Background(this);
    setCentralWidget(client);
    buildControls(client);
    pictures_ = std::make_unique<BoardPictures>(*laatta, *tyhja, *ptuhju, *pvemmu);
    board_ = std::make_unique<display::Board>(display::Board::Services{*pictures_, *pictures_, clock_, sounds_, *this},
                                              match_.vuoro);
    buildMenus();
    // A fixed layout in a fixed frame: nothing in it follows a change of size.
    const int menuHeight = menuBar()->sizeHint().height();
    setFixedSize(kClientSize.width(), kClientSize.height() + menuHeight);
}

Form1::~Form1() = default;

void Form1::buildControls(QWidget* client)
{
    laatta = new platform::PictureBox(client, {340, 340}, loadPicture("laatta.bmp"));
    laatta->move(16, 24);
    laatta->setAccessibleName(QStringLiteral("Pelilauta"));

    messuloota = new QLineEdit(client);
    messuloota->setGeometry(16, 376, 345, 19);
    messuloota->setFont(platform::layoutFont(9.75, 700));
    messuloota->setAccessibleName(QStringLiteral("Vuoro"));
    QPalette turnPalette = messuloota->palette();
    turnPalette.setColor(QPalette::Base, platform::toQColor(platform::kSystemDesktop));
    turnPalette.setColor(QPalette::Text, platform::toQColor(0x00008000));
    messuloota->setPalette(turnPalette);

    for (int i = 0; i < rules::kColumns; ++i) {
        auto* button = new QPushButton(QStringLiteral("pudota"), client);
        // Above its column: the board's surface starts 18 pixels in, the button 6 further.
        button->setGeometry(24 + display::cellX(i), 0, 41, 17);
        button->setFont(platform::layoutFont(8.25));
        button->setAccessibleDescription(QStringLiteral("Pudota sarakkeeseen %1").arg(i + 1));
        connect(button, &QPushButton::clicked, this, [this, i] { pudotus_Click(static_cast<std::int16_t>(i)); });
        pudotus[static_cast<std::size_t>(i)] = button;
    }

    ptuhju = new platform::PictureBox(client, {52, 52}, loadPicture("ptuhju.bmp"));
    ptuhju->move(424, 168);
    ptuhju->setAccessibleName(QStringLiteral("Tuhju"));
    pvemmu = new platform::PictureBox(client, {52, 52}, loadPicture("pvemmu.bmp"));
    pvemmu->move(424, 0);
    pvemmu->setAccessibleName(QStringLiteral("Vemmu"));
    tyhja = new platform::PictureBox(client, {52, 52}, loadPicture("tyhja.bmp"));
    tyhja->move(424, 336);
    tyhja->setAccessibleName(QStringLiteral("Tyhjä kolo"));

    Label2 = makeLabel(client, {424, 224, 57, 25}, "Tuhju", rules::kGreen, 13.5);
    Label3 = makeLabel(client, {424, 320, 57, 17}, "Tyhjä kolo", kPaleYellow);
    Label1 = makeLabel(client, {424, 56, 65, 25}, "VemMu", rules::kYellow, 13.5);
    Label4 = makeLabel(client, {424, 96, 57, 17}, "Pudotuksia:", rules::kYellow);
    Label5 = makeLabel(client, {424, 112, 57, 17}, "0", rules::kYellow, 12);
    Label7 = makeLabel(client, {424, 264, 57, 17}, "Pudotuksia:", rules::kGreen);
    Label8 = makeLabel(client, {424, 280, 57, 17}, "0", rules::kGreen, 12);

    // The board, the turn text, the seven buttons, then the three pictures, in that order.
    for (auto* box : {laatta, ptuhju, pvemmu, tyhja})
        box->setFocusPolicy(Qt::StrongFocus);
    QWidget* previous = laatta;
    auto chain = [&previous](QWidget* next) {
        QWidget::setTabOrder(previous, next);
        previous = next;
    };
    chain(messuloota);
    for (auto* button : pudotus)
        chain(button);
    chain(ptuhju);
    chain(pvemmu);
    chain(tyhja);
}

void Form1::buildMenus()
{
    Zpeli = menuBar()->addMenu(QStringLiteral("Peli"));
    peli[0] = Zpeli->addAction(QStringLiteral("&Uusi peli"));
    peli[1] = Zpeli->addSeparator();
    peli[2] = Zpeli->addAction(QStringLiteral("&Lopeta"));
    connect(peli[0], &QAction::triggered, this, [this] { peli_Click(0); });
    connect(peli[2], &QAction::triggered, this, [this] { peli_Click(2); });

    apu = menuBar()->addMenu(QStringLiteral("Apua"));
    ohje = apu->addAction(QStringLiteral("Ohjeet"));
    apu->addSeparator();
    info = apu->addAction(QStringLiteral("Info"));
    connect(ohje, &QAction::triggered, this, [this] { ohje_Click(); });
    connect(info, &QAction::triggered, this, [this] { info_Click(); });
}

void Form1::Form_Load() { match_.uuspeli(); }

void Form1::start()
{
    Form_Load();
    // The client area, below the menu bar, opens at its stored place; the frame goes around it.
    const int menuHeight = menuBar()->sizeHint().height();
    setGeometry(kStartPosition.x(), kStartPosition.y() - menuHeight, kClientSize.width(),
                kClientSize.height() + menuHeight);
    laatta->setFocus();
    show();
}

void Form1::pudotus_Click(std::int16_t nro) { match_.pudotus_Click(nro); }

void Form1::peli_Click(std::int16_t nro)
{
    if (nro == 0)
        match_.requestNewGame();
    else if (nro == 2)
        endProgram();
}

void Form1::ohje_Click() { storyWindow_->show(); }
void Form1::info_Click() { infoWindow_->show(); }
Form2* Form1::storyWindow() const { return storyWindow_->window(); }
Form3* Form1::infoWindow() const { return infoWindow_->window(); }

void Form1::closeEvent(QCloseEvent* event)
{
    event->accept();
    endProgram();
}

// --- what the match does to the window ---

void Form1::setCounterCaption(rules::CounterLabel label, const std::string& caption)
{
    (label == rules::CounterLabel::Label5 ? Label5 : Label8)->setText(QString::fromStdString(caption));
}

void Form1::setTurnColor(std::uint32_t bgr)
{
    QPalette palette = messuloota->palette();
    palette.setColor(QPalette::Text, platform::toQColor(bgr));
    messuloota->setPalette(palette);
}

void Form1::setTurnText(const std::string& text) { messuloota->setText(QString::fromStdString(text)); }

bool Form1::dropEnabled(int column) const { return pudotus.at(static_cast<std::size_t>(column))->isEnabled(); }

void Form1::setDropEnabled(int column, bool enabled)
{
    pudotus.at(static_cast<std::size_t>(column))->setEnabled(enabled);
}

void Form1::setDropVisible(int column, bool visible)
{
    QPushButton* button = pudotus.at(static_cast<std::size_t>(column));
    if (!visible) {
        // Hiding the button that has the focus sends the focus on to the next tab stop (and
        // on again while the next buttons hide). Remember where it came from and where it
        // ended, so a keyboard player can press Space again once the piece has landed.
        const bool hadFocus = focusWidget() == button;
        button->setVisible(false);
        if (hadFocus) {
            if (!focusBeforeFall_)
                focusBeforeFall_ = button;
            focusDuringFall_ = focusWidget();
        }
        return;
    }
    button->setVisible(true);
    if (button == focusBeforeFall_) {
        // Only if nothing else took the focus meanwhile: a player who tabbed or clicked
        // somewhere during the fall keeps the focus where they put it.
        if (focusWidget() == focusDuringFall_)
            button->setFocus(Qt::OtherFocusReason);
        focusBeforeFall_ = nullptr;
        focusDuringFall_ = nullptr;
    }
}

void Form1::piirralauta() { board_->piirralauta(); }
void Form1::asetapalikka(std::int16_t X, std::int16_t Y) { board_->asetapalikka(X, Y); }
void Form1::keskita() { windows::keskita(*this); }

rules::Answer Form1::messageBox(const std::string& prompt, rules::MessageStyle style, const std::string& title)
{
    int code = 0;
    switch (style) {
    case rules::MessageStyle::YesNoInformation: code = platform::kMessageYesNo | platform::kMessageInformation; break;
    }
    // A Yes/No box can only be closed by one of its two buttons.
    return platform::messageBox(this, prompt, code, title) == platform::kAnswerYes ? rules::Answer::Yes
                                                                                   : rules::Answer::No;
}

void Form1::endProgram()
{
    // Unload the main window, then end the process, whatever other windows are open.
    hide();
    endProcess_(0);
}

void Form1::runtimeError(const std::string& what) { platform::runtimeError(what); }

}  // namespace pilvikit::windows
