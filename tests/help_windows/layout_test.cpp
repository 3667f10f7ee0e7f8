// What the story and info windows show, control by control, and that every text fits.
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include "platform/colors.h"
#include "platform/fonts.h"
#include "windows/form2.h"
#include "windows/form3.h"
#include "windows/pictures.h"

namespace pilvikit::windows {
namespace {

// Expected state of one label: box in parent coordinates, font size in points, and the horizontal
// alignment that expectLabel combines with top alignment.
struct LabelCase {
    const char* name;
    const QLabel* label;
    QRect box;
    const char* text;  // null: the text is ours to choose, checked only for fitting
    Qt::Alignment horizontal;
    double points;
    QColor colour;
};

// A failed ASSERT returns only from this helper, so a missing label skips its remaining checks
// while the caller's loop goes on to the next label.
void expectLabel(const LabelCase& c)
{
    SCOPED_TRACE(c.name);
    ASSERT_NE(c.label, nullptr);
    EXPECT_EQ(c.label->geometry(), c.box);
    if (c.text) {
        EXPECT_EQ(c.label->text(), QString::fromUtf8(c.text));
    }
    EXPECT_EQ(c.label->alignment(), c.horizontal | Qt::AlignTop);
    EXPECT_TRUE(c.label->wordWrap());
    EXPECT_EQ(c.label->textFormat(), Qt::PlainText);
    // Compared with the shared layout font at this size, not just its point size.
    EXPECT_EQ(c.label->font(), platform::layoutFont(c.points));
    EXPECT_EQ(c.label->palette().color(QPalette::WindowText), c.colour);
    // Transparent and borderless: the window's own background shows around the letters.
    EXPECT_FALSE(c.label->autoFillBackground());
    EXPECT_EQ(c.label->frameShape(), QFrame::NoFrame);
    EXPECT_EQ(c.label->focusPolicy(), Qt::NoFocus);
}

// The text as the label draws it, wrapped to its width: whole inside the box.
void expectFits(const LabelCase& c)
{
    // Measures the label's own text with its own font and alignment, wrapped to the box width; the
    // 10000-pixel height leaves the height free so any overflow shows.
    SCOPED_TRACE(c.name);
    const QFontMetrics metrics(c.label->font());
    const QRect needed = metrics.boundingRect(QRect(0, 0, c.box.width(), 10000),
                                              int(c.label->alignment()) | Qt::TextWordWrap, c.label->text());
    EXPECT_LE(needed.width(), c.box.width()) << c.label->text().toStdString();
    EXPECT_LE(needed.height(), c.box.height()) << c.label->text().toStdString();
}

// Checks the OK button's box and text and that it is neither default nor auto-default. Every other
// child widget must refuse focus, so OK is the only place focus can be.
void expectOnlyFocusIsOk(const QWidget& window, const QPushButton* ok, const QRect& box)
{
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->geometry(), box);
    EXPECT_EQ(ok->text(), QStringLiteral("OK"));
    EXPECT_FALSE(ok->isDefault());
    EXPECT_FALSE(ok->autoDefault());
    EXPECT_EQ(window.focusWidget(), ok);
    for (const QWidget* child : window.findChildren<QWidget*>()) {
        if (child != ok) {
            EXPECT_EQ(child->focusPolicy(), Qt::NoFocus) << child->metaObject()->className();
        }
    }
}

QColor pixel(const QImage& image, QPoint at) { return image.pixelColor(at); }

const QColor kBlack = platform::toQColor(0x00000000);
const QColor kWhite = platform::toQColor(0x00FFFFFF);

// Each test builds a fresh Form2; the label table gives each box and the exact story text.
class StoryLayout : public ::testing::Test {
protected:
    Form2 story;
    std::vector<LabelCase> labels()
    {
        return {
            {"Label1",
             story.Label1,
             {128, 24, 289, 17},
             "Kaikki varmasti tunnistavat tämän pienen sadistisen veijarin?",
             Qt::AlignLeft,
             8.25,
             kBlack},
            {"Label2",
             story.Label2,
             {128, 40, 281, 33},
             "Hän on Pilvikit sarjasta hahmo nimeltään Rompeli, joka on varmasti tuttu \"erikoisuutensa\" "
             "vuoksi.",
             Qt::AlignLeft,
             8.25,
             kBlack},
            {"Label3",
             story.Label3,
             {128, 80, 281, 97},
             "Tämä hänen erikoisuutensa on johtanut siihen, että Pilvikkien suhteet toisiinsa alkavat "
             "rakoilla. Rompeli on käyttänyt muita Pilvikkejä julmasti ja sadistisesti hyväkseen. Täten ei "
             "ole ihme, että Tuhju ja Vemmu ovat jo kauan halunneet erota Rompelin ja Nupon seurasta. Nupo "
             "on hyväksynyt jo kauan aikaa sitten Rompelin erikoisuudet ja on täten hyvin alistuvainen hänen "
             "käskyilleen.",
             Qt::AlignLeft,
             8.25,
             kBlack},
            {"Label4",
             story.Label4,
             {128, 176, 281, 105},
             "Eräänä päivänä Rompeli hyväksyi Vemmun ja Tuhjun pyynnön päästä pois rompelin paratiisista. "
             "Mutta hän antoi luvan vain toiselle. Viedäkseen julmuutensa huippuunsa hän pisti heidät "
             "kisailemaan siitä, että kumpi pääsee hänen alaisuudestaan pois. Se joka saa muodostettua "
             "neljän suoran vaakaan, pystyyn tai sivuttain pääsee pois paratiisista. Rivejä voi muodostaa "
             "tiputtamalla Tuhjun tai Vemmun päänuppeja lokerikkoon...",
             Qt::AlignLeft,
             8.25,
             kBlack},
        };
    }
};

// Fixed size because minimum and maximum match; it has a close button but no minimise or maximise,
// and it is a top-level, non-modal window.
TEST_F(StoryLayout, FixedFrameWithCloseButtonOnly)
{
    EXPECT_EQ(story.windowTitle(), QStringLiteral("Stoory"));
    EXPECT_EQ(story.size(), QSize(444, 315));
    EXPECT_EQ(story.minimumSize(), story.maximumSize());
    const Qt::WindowFlags flags = story.windowFlags();
    EXPECT_TRUE(
        flags.testFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(story.parentWidget(), nullptr);
    EXPECT_EQ(story.windowModality(), Qt::NonModal);
}

TEST_F(StoryLayout, LabelsSayTheStoryInTheirBoxes)
{
    for (const LabelCase& c : labels()) {
        expectLabel(c);
        expectFits(c);
    }
}

// The tall button at the left, level with Label4.
TEST_F(StoryLayout, OkIsTheTallButtonWithTheFocus) { expectOnlyFocusIsOk(story, story.Command1, {16, 176, 89, 105}); }

// The gradient is drawn from the corner at its own size, and Rompeli stands on it: where his
// picture is transparent the gradient shows, not a grey box.
TEST_F(StoryLayout, RompeliStandsOnTheGradient)
{
    // The gradient is compared at its own pixel coordinates, so points at the corners and beside
    // the picture must match it exactly.
    const QImage shown = story.grab().toImage();
    const QImage gradient = loadPicture("tausta.bmp");
    const QImage rompeli = loadPicture("rompeli.gif");
    ASSERT_EQ(rompeli.size(), QSize(95, 150));
    EXPECT_EQ(story.Image1->geometry(), QRect(8, 8, 95, 150));

    for (QPoint at : {QPoint(0, 0), QPoint(443, 314), QPoint(120, 300), QPoint(420, 10)})
        EXPECT_EQ(pixel(shown, at), pixel(gradient, at)) << at.x() << "," << at.y();

    int transparent = 0;
    int opaque = 0;
    // Every picture pixel is checked at the image's 8,8 offset: fully transparent pixels must show
    // the gradient, fully opaque ones their own colour, and partly transparent ones are left
    // unchecked. ASSERT stops at the first mismatch.
    for (int y = 0; y < rompeli.height(); ++y) {
        for (int x = 0; x < rompeli.width(); ++x) {
            const QColor own = rompeli.pixelColor(x, y);
            const QPoint at(8 + x, 8 + y);
            if (own.alpha() == 0) {
                ++transparent;
                ASSERT_EQ(pixel(shown, at), pixel(gradient, at)) << x << "," << y;
            } else if (own.alpha() == 255) {
                ++opaque;
                ASSERT_EQ(pixel(shown, at), own) << x << "," << y;
            }
        }
    }
    // Both kinds were there to check: the picture has a see-through surround and a figure.
    EXPECT_GT(transparent, 1000);
    EXPECT_GT(opaque, 1000);
}

// Most labels use the system highlight-text colour; Label4 is white. Entries with null text are
// only checked for fitting.
class InfoLayout : public ::testing::Test {
protected:
    Form3 info;
    std::vector<LabelCase> labels()
    {
        const QColor highlighted = platform::toQColor(platform::kSystemHighlightText);
        return {
            {"Label1", info.Label1, {208, 32, 185, 25}, "Ultimate Pilvikki Game", Qt::AlignHCenter, 9.75, highlighted},
            {"Label2", info.Label2, {224, 56, 153, 33}, nullptr, Qt::AlignHCenter, 8.25, highlighted},
            {"Label3", info.Label3, {224, 96, 153, 17}, "Ota yhteyttä:", Qt::AlignHCenter, 9.75, highlighted},
            {"Label6", info.Label6, {232, 120, 137, 17}, nullptr, Qt::AlignHCenter, 8.25, highlighted},
            {"Label5", info.Label5, {224, 136, 153, 17}, nullptr, Qt::AlignHCenter, 8.25, highlighted},
            {"Label4", info.Label4, {224, 152, 153, 17}, "Internet: www.example.org", Qt::AlignHCenter, 8.25, kWhite},
        };
    }
};

// Resizable because minimum and maximum differ, with minimise, maximise and close buttons.
TEST_F(InfoLayout, StandardResizableFrame)
{
    EXPECT_EQ(info.windowTitle(), QStringLiteral("Info"));
    EXPECT_EQ(info.size(), QSize(394, 213));
    EXPECT_NE(info.minimumSize(), info.maximumSize());
    EXPECT_TRUE(info.windowFlags().testFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                             Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                                             Qt::WindowCloseButtonHint));
    EXPECT_EQ(info.parentWidget(), nullptr);
    EXPECT_EQ(info.windowModality(), Qt::NonModal);
}

TEST_F(InfoLayout, LabelsAreCentredWhiteAndWhole)
{
    for (const LabelCase& c : labels()) {
        expectLabel(c);
        expectFits(c);
    }
}

// The lines we wrote ourselves: who made the game and how to reach them, with nothing that
// could reach a real person or site.
TEST_F(InfoLayout, ContactLinesPointAtReservedAddresses)
{
    // The contact labels are checked by pattern, so their wording can change while the required
    // start and end stay.
    EXPECT_TRUE(info.Label2->text().contains(QStringLiteral("2026")));
    EXPECT_TRUE(info.Label6->text().endsWith(QStringLiteral("@example.org")));
    const QString bbs = info.Label5->text();
    EXPECT_TRUE(bbs.startsWith(QStringLiteral("BBS: "))) << bbs.toStdString();
    EXPECT_TRUE(bbs.endsWith(QStringLiteral(" Auki 24h"))) << bbs.toStdString();
    // The range kept for drama and fiction: 01632 960000-960999.
    EXPECT_TRUE(bbs.contains(QRegularExpression(QStringLiteral(R"(\+44 1632 960\d\d\d )")))) << bbs.toStdString();
}

TEST_F(InfoLayout, OkHasTheFocus) { expectOnlyFocusIsOk(info, info.Command1, {320, 176, 65, 33}); }

// Black behind everything, the logo 16 rows up; enlarging shows more black and moves nothing.
TEST_F(InfoLayout, LogoOnBlackAndResizingMovesNothing)
{
    // The logo sits 16 rows above the window's top, so shown pixel (x, y) matches logo pixel (x, y
    // + 16); 199,183 is the logo's last pixel.
    const QImage logo = loadPicture("logo.jpg");
    ASSERT_EQ(logo.size(), QSize(200, 200));
    EXPECT_EQ(info.Image1->geometry(), QRect(0, -16, 200, 200));

    // findChildren is called only once here, so the same list and order pair each geometry with
    // the one taken after the resize.
    const QList<QWidget*> controls = info.findChildren<QWidget*>();
    QList<QRect> before;
    for (const QWidget* w : controls)
        before.push_back(w->geometry());

    info.resize(700, 500);
    const QImage shown = info.grab().toImage();
    for (QPoint at : {QPoint(0, 0), QPoint(100, 100), QPoint(199, 183)})
        EXPECT_EQ(pixel(shown, at), pixel(logo, at + QPoint(0, 16))) << at.x() << "," << at.y();
    // Points beside and below the logo, including areas revealed by enlarging, must be black.
    for (QPoint at : {QPoint(390, 100), QPoint(699, 499), QPoint(100, 300), QPoint(500, 20)})
        EXPECT_EQ(pixel(shown, at), kBlack) << at.x() << "," << at.y();
    for (qsizetype i = 0; i < controls.size(); ++i)
        EXPECT_EQ(controls[i]->geometry(), before[i]) << controls[i]->metaObject()->className();
}

}  // namespace
}  // namespace pilvikit::windows
