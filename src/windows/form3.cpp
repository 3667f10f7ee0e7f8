#include "windows/form3.h"

#include <QLabel>
#include <QPushButton>

#include "platform/colors.h"
#include "platform/fonts.h"
#include "windows/pictures.h"

namespace pilvikit::windows {

namespace {

// Reserved for examples and drama: none of these reaches a real person. The number is in
// the range the UK regulator keeps for fiction (01632 960xxx), dialled from here.
const char* const kAuthors = "© 2026 Pilvikit suoraan -tiimi";
const char* const kEmail = "pilvikit@example.org";
const char* const kBbs = "BBS: +44 1632 960137 Auki 24h";
const char* const kInternet = "Internet: www.example.org";

}  // namespace

Form3::Form3() : HelpWindow(QStringLiteral("Info"))
{
    // The ordinary frame: it can be resized, minimised and maximised, though the layout stays
    // as it is and a larger window only shows more of the black.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    resize(kClientSize);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, platform::toQColor(platform::kSystemMenuText));
    setPalette(palette);

    // The logo's top rows lie above the client area and are never seen.
    Image1 = addPicture({0, -16}, loadPicture("logo.jpg"));

    const QFont normal = platform::layoutFont(8.25);
    const QFont large = platform::layoutFont(9.75);
    const QColor text = platform::toQColor(platform::kSystemHighlightText);
    Label1 = addLabel({208, 32, 185, 25}, QStringLiteral("Ultimate Pilvikki Game"), Qt::AlignHCenter, large, text);
    Label2 = addLabel({224, 56, 153, 33}, QString::fromUtf8(kAuthors), Qt::AlignHCenter, normal, text);
    Label3 = addLabel({224, 96, 153, 17}, QString::fromUtf8("Ota yhteyttä:"), Qt::AlignHCenter, large, text);
    Label6 = addLabel({232, 120, 137, 17}, QString::fromUtf8(kEmail), Qt::AlignHCenter, normal, text);
    Label5 = addLabel({224, 136, 153, 17}, QString::fromUtf8(kBbs), Qt::AlignHCenter, normal, text);
    // Always white, whatever the colour scheme says.
    Label4 = addLabel({224, 152, 153, 17}, QString::fromUtf8(kInternet), Qt::AlignHCenter, normal,
                      platform::toQColor(0x00FFFFFF));

    Command1 = addOkButton({320, 176, 65, 33});
}

}  // namespace pilvikit::windows
