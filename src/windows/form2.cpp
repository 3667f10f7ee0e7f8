#include "windows/form2.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include "platform/colors.h"
#include "platform/fonts.h"
#include "windows/pictures.h"

namespace pilvikit::windows {

namespace {

const char* const kLabel1 = "Kaikki varmasti tunnistavat tämän pienen sadistisen veijarin?";
const char* const kLabel2 =
    "Hän on Pilvikit sarjasta hahmo nimeltään Rompeli, joka on varmasti tuttu \"erikoisuutensa\" vuoksi.";
const char* const kLabel3 =
    "Tämä hänen erikoisuutensa on johtanut siihen, että Pilvikkien suhteet toisiinsa alkavat rakoilla. "
    "Rompeli on käyttänyt muita Pilvikkejä julmasti ja sadistisesti hyväkseen. Täten ei ole ihme, että "
    "Tuhju ja Vemmu ovat jo kauan halunneet erota Rompelin ja Nupon seurasta. Nupo on hyväksynyt jo kauan "
    "aikaa sitten Rompelin erikoisuudet ja on täten hyvin alistuvainen hänen käskyilleen.";
const char* const kLabel4 =
    "Eräänä päivänä Rompeli hyväksyi Vemmun ja Tuhjun pyynnön päästä pois rompelin paratiisista. Mutta hän "
    "antoi luvan vain toiselle. Viedäkseen julmuutensa huippuunsa hän pisti heidät kisailemaan siitä, että "
    "kumpi pääsee hänen alaisuudestaan pois. Se joka saa muodostettua neljän suoran vaakaan, pystyyn tai "
    "sivuttain pääsee pois paratiisista. Rivejä voi muodostaa tiputtamalla Tuhjun tai Vemmun päänuppeja "
    "lokerikkoon...";

}  // namespace

Form2::Form2() : HelpWindow(QStringLiteral("Stoory")), background_(loadPicture("tausta.bmp"))
{
    // Title, system menu and close only: the layout is made for one size.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(kClientSize);
    // The gradient covers the whole client area: nothing needs clearing under it.
    setAttribute(Qt::WA_OpaquePaintEvent);

    Image1 = addPicture({8, 8}, loadPicture("rompeli.gif"));

    const QFont font = platform::layoutFont(8.25);
    const QColor text = platform::toQColor(0x00000000);
    Label1 = addLabel({128, 24, 289, 17}, QString::fromUtf8(kLabel1), Qt::AlignLeft, font, text);
    Label2 = addLabel({128, 40, 281, 33}, QString::fromUtf8(kLabel2), Qt::AlignLeft, font, text);
    Label3 = addLabel({128, 80, 281, 97}, QString::fromUtf8(kLabel3), Qt::AlignLeft, font, text);
    Label4 = addLabel({128, 176, 281, 105}, QString::fromUtf8(kLabel4), Qt::AlignLeft, font, text);

    Command1 = addOkButton({16, 176, 89, 105});
}

void Form2::paintEvent(QPaintEvent*)
{
    // The picture at its own size from the top-left corner; the window shows only part of it.
    QPainter painter(this);
    painter.drawImage(0, 0, background_);
}

}  // namespace pilvikit::windows
