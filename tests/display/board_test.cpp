/*
 * Tests for the board's drawing and falling pieces, run against a recording fake that stands in
 * for every device service and writes each copy, sound, wait and drop-button change as one text
 * line in a shared log. Each test builds a Board on the fake, calls piirralauta, piirraruutu,
 * asetapalikka or odota, and checks the log against an exact sequence or counts its lines by
 * prefix. The fake's clock moves a whole second per reading by default, so each wait turns into a
 * single "wait" line. A millisecond step instead makes waits deliver events, and onPump lets a
 * test change the mover partway through a fall. The cell and copy-size geometry is checked on its
 * own.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "display/board.h"
#include "display/geometry.h"

namespace pilvikit::display {
namespace {

using ::testing::ElementsAre;

// Gives the text each Source takes in the log's copy lines; "?" only for a value outside the three
// listed enumerators.
const char* nameOf(Source s)
{
    switch (s) {
    case Source::tyhja: return "tyhja";
    case Source::ptuhju: return "ptuhju";
    case Source::pvemmu: return "pvemmu";
    }
    return "?";
}

// Records copies, waits and sounds as lines, in one log across all the services. The clock
// jumps a whole second at every reading, so each wait is exactly two readings and delivers
// nothing, and shows up as one "wait".
class RecordingDevices : public Canvas, public PieceBox, public EventClock, public SoundOutput, public DropButtons {
public:
    // One log for all five services, so tests also check the order between sounds, copies, waits
    // and button changes.
    std::vector<std::string> log;
    // Passed to the Board; tests change it after construction and expect later drawing to use the
    // new piece, so the Board reads it again during a fall.
    std::int16_t mover = 1;
    std::string folder = "/opt/pilvikit";
    double now = 0;
    // How far each clock reading moves time; at 1.0 or more readings are also logged, below that
    // they are silent and waits pump events instead.
    double step = 1.0;
    // Counts pumpEvents calls; onPump runs on each call after the count goes up, so a test can act
    // on a chosen delivery.
    int pumps = 0;
    std::function<void()> onPump;

    void blit(Source s, int x, int y, int w, int h) override
    {
        log.push_back(std::string("copy ") + nameOf(s) + " " + std::to_string(x) + "," + std::to_string(y) + " " +
                      std::to_string(w) + "x" + std::to_string(h));
    }
    // These sizes feed the fall copy size; with 780 twips at 15 twips per pixel the copies come
    // out 49x49, as the geometry table below also expects.
    float ptuhjuWidthTwips() override { return 780; }
    float ptuhjuHeightTwips() override { return 780; }
    float twipsPerPixelX() override { return 15; }
    float twipsPerPixelY() override { return 15; }
    // Returns the time before advancing. Two readings in a row turn one "clock" line into "wait";
    // a third starts a new "clock", so only an even number of readings leaves a clean run of
    // waits.
    double clock() override
    {
        const double t = now;
        now += step;
        if (step >= 1.0 && (log.empty() || log.back() != "clock"))
            log.push_back("clock");
        else if (step >= 1.0)
            log.back() = "wait";
        return t;
    }
    void pumpEvents() override
    {
        ++pumps;
        if (onPump)
            onPump();
    }
    void playSound(const std::string& path) override { log.push_back("play " + path); }
    std::string programFolder() override { return folder; }
    void setDropVisible(int column, bool visible) override
    {
        log.push_back("visible" + std::to_string(column) + (visible ? "=1" : "=0"));
    }

    // The same object serves as every one of the five services, in the order Board::Services takes
    // them.
    Board::Services services() { return {*this, *this, *this, *this, *this}; }

    // Counts log lines that begin with prefix; rfind from position 0 only matches at the very
    // start.
    int count(const std::string& prefix) const
    {
        int n = 0;
        for (const auto& line : log)
            n += line.rfind(prefix, 0) == 0;
        return n;
    }
};

// Cells are 48 pixels square, columns run left to right and rows bottom to top: row 6 is at y 0
// and row 0 at y 288. The table pins the fall copy side to exact values, including half-twip boxes
// on either side of the default 780/15 that gives 49.
TEST(Geometry, CellCornersAndTheFallsCopySize)
{
    EXPECT_EQ(cellX(0), 0);
    EXPECT_EQ(cellY(6), 0);
    EXPECT_EQ(cellX(6), 288);
    EXPECT_EQ(cellY(0), 288);
    EXPECT_EQ(cellX(3), 144);

    struct Case {
        float box, perPixel;
        int side;
    };
    // Halves round to the even neighbour before the truncating division.
    for (const Case& c : {Case{780, 15, 49}, Case{779.5f, 15, 49}, Case{782.5f, 15, 49}, Case{795, 15, 50},
                          Case{780, 12, 62}, Case{780, 15.5f, 45}, Case{780, 14.5f, 52}})
        EXPECT_EQ(fallCopySide(c.box, c.perPixel), c.side) << c.box << " / " << c.perPixel;
}

// Seven by seven cells, each a 48x48 copy from tyhja, going across then down: entry 7 is the first
// cell of the second screen row at y 48. Drawing also leaves lahde_dc on tyhja.
TEST(Board, TheEmptyBoardIsFortyNineCellCopiesRowByRow)
{
    RecordingDevices devices;
    Board board(devices.services(), devices.mover);
    board.piirralauta();
    ASSERT_EQ(devices.log.size(), 49u);
    EXPECT_EQ(devices.log.front(), "copy tyhja 0,0 48x48");
    EXPECT_EQ(devices.log[1], "copy tyhja 48,0 48x48");
    EXPECT_EQ(devices.log[7], "copy tyhja 0,48 48x48");
    EXPECT_EQ(devices.log.back(), "copy tyhja 288,288 48x48");
    EXPECT_EQ(board.lahde_dc, Source::tyhja);
}

// With no source chosen yet, drawing a cell logs nothing.
TEST(Board, NoCopyBeforeASourceIsChosen)
{
    RecordingDevices devices;
    Board board(devices.services(), devices.mover);
    board.piirraruutu(0, 0, 48, 48);
    EXPECT_TRUE(devices.log.empty());
}

// The board is drawn first and the log cleared, so only the fall remains. Column 2 is at x 96 and
// landing row 6 is the top row at y 0, so every copy lands there; after the Stop sound all seven
// drop buttons are shown again.
TEST(Fall, ToTheTopLevelFollowsItsSequence)
{
    RecordingDevices devices;
    Board board(devices.services(), devices.mover);
    board.piirralauta();
    devices.log.clear();
    board.asetapalikka(2, 6);
    EXPECT_THAT(devices.log,
                ElementsAre("play /opt/pilvikit/down.wav", "copy ptuhju 96,0 49x49", "wait", "wait",
                            "copy ptuhju 96,0 49x49", "wait", "copy ptuhju 96,0 49x49", "play /opt/pilvikit/down.wav",
                            "wait", "copy ptuhju 96,0 49x49", "play /opt/pilvikit/Stop.wav", "visible0=1", "visible1=1",
                            "visible2=1", "visible3=1", "visible4=1", "visible5=1", "visible6=1"));
}

// Mover 2 draws with pvemmu. Landing on row 5 means one pass: the piece is shown at the top cell
// and at y 48, then the top cell is cleared with tyhja before the landing copy.
TEST(Fall, OnePassShowsThePieceInBothCellsThenOnlyTheLowerOne)
{
    RecordingDevices devices;
    devices.mover = 2;
    Board board(devices.services(), devices.mover);
    board.asetapalikka(0, 5);
    EXPECT_THAT(devices.log,
                ElementsAre("copy pvemmu 0,0 49x49", "wait", "wait", "copy pvemmu 0,0 49x49", "wait",
                            "copy pvemmu 0,0 49x49",
                            // the pass
                            "play /opt/pilvikit/down.wav", "wait", "copy pvemmu 0,0 49x49", "wait",
                            "copy pvemmu 0,0 49x49", "wait", "copy pvemmu 0,48 49x49", "wait", "copy tyhja 0,0 49x49",
                            // landing
                            "play /opt/pilvikit/down.wav", "wait", "copy pvemmu 0,48 49x49",
                            "play /opt/pilvikit/Stop.wav", "visible0=1", "visible1=1", "visible2=1", "visible3=1",
                            "visible4=1", "visible5=1", "visible6=1"));
    EXPECT_EQ(board.lahde_dc, Source::pvemmu);
}

// Column 6, at x 288. For levels 0 to 5 there are four copies and four waits per row fallen and
// one drop sound per row, e.g. level 2 gives 20 copies, 20 waits and 5 drops; level 6 gives 4
// copies and still 2 drops. Only at level 6 do all four copies fall in the landing cell.
TEST(Fall, CountsPerLandingLevel)
{
    struct Row {
        int level, copies, waits, drops;
    };
    for (const Row& row : {Row{0, 28, 28, 7}, Row{1, 24, 24, 6}, Row{2, 20, 20, 5}, Row{3, 16, 16, 4},
                           Row{4, 12, 12, 3}, Row{5, 8, 8, 2}, Row{6, 4, 4, 2}}) {
        RecordingDevices devices;
        Board board(devices.services(), devices.mover);
        board.asetapalikka(6, static_cast<std::int16_t>(row.level));
        SCOPED_TRACE("landing level " + std::to_string(row.level));
        EXPECT_EQ(devices.count("copy"), row.copies);
        EXPECT_EQ(devices.count("wait"), row.waits);
        EXPECT_EQ(devices.count("play /opt/pilvikit/down.wav"), row.drops);
        EXPECT_EQ(devices.count("play /opt/pilvikit/Stop.wav"), 1);
        EXPECT_EQ(devices.count("copy ptuhju 288," + std::to_string(cellY(row.level))), row.level == 6 ? 4 : 2);
        // The stop sound comes one wait and one copy after the last drop sound.
        const auto stop = std::find(devices.log.begin(), devices.log.end(), "play /opt/pilvikit/Stop.wav");
        ASSERT_GE(stop - devices.log.begin(), 3);
        EXPECT_EQ(*(stop - 3), "play /opt/pilvikit/down.wav");
        EXPECT_EQ(*(stop - 1), "copy ptuhju 288," + std::to_string(cellY(row.level)) + " 49x49");
    }
}

// After the first player's fall, lahde_dc is left on ptuhju; the second fall's very first copy
// must already use pvemmu at column 4 (x 192), and ptuhju must never appear.
TEST(Fall, TheFirstFrameNeverShowsTheOtherPlayersPiece)
{
    RecordingDevices devices;
    Board board(devices.services(), devices.mover);
    board.asetapalikka(1, 0);  // the first player's fall leaves lahde_dc on ptuhju
    devices.mover = 2;
    devices.log.clear();
    board.asetapalikka(4, 0);
    EXPECT_EQ(devices.log.front(), "copy pvemmu 192,0 49x49");
    EXPECT_EQ(devices.count("copy ptuhju"), 0);
}

// The folder keeps its trailing separator and the board adds its own, giving a double slash.
TEST(Fall, SoundPathsAreTheFolderAndTheNameUnchanged)
{
    RecordingDevices devices;
    devices.folder = "/home/x/My Games/pilvikit/";  // a separator at the end stays
    Board board(devices.services(), devices.mover);
    board.asetapalikka(0, 6);
    EXPECT_EQ(devices.log.front(), "play /home/x/My Games/pilvikit//down.wav");
    EXPECT_EQ(devices.count("play /home/x/My Games/pilvikit//Stop.wav"), 1);
}

// A millisecond step makes every wait pump events. At the 20th delivery the mover changes, so
// early copies use ptuhju but the landing copy at column 3, row 0 (x 144, y 288) uses pvemmu. That
// copy is ninth from the end: Stop and the seven button lines follow it.
TEST(Fall, ThePieceIsChosenAfreshAfterTheTurnChangesDuringAWait)
{
    RecordingDevices devices;
    devices.step = 0.001;  // waits now pump events
    Board board(devices.services(), devices.mover);
    devices.onPump = [&] {
        if (devices.pumps == 20)
            devices.mover = 2;  // as a new game or anything else delivered mid-fall could
    };
    board.asetapalikka(3, 0);
    EXPECT_GT(devices.count("copy ptuhju"), 0);
    EXPECT_EQ(devices.log.back(), "visible6=1");
    const auto landing = devices.log.end() - 9;
    EXPECT_EQ(*landing, "copy pvemmu 144,288 49x49");
}

// At 1 ms per reading, a 4 ms wait delivers events three times before the fourth later reading
// ends it.
TEST(Wait, DeliversEventsUntilItsTimeHasPassed)
{
    RecordingDevices devices;
    devices.step = 0.001;
    Board board(devices.services(), devices.mover);
    board.odota(0.004);
    // Readings at 0 (start), then 1, 2, 3 ms deliver events; 4 ms ends the wait.
    EXPECT_EQ(devices.pumps, 3);

    // Zero and negative waits end on their first check.
    devices.pumps = 0;
    board.odota(0);
    board.odota(-1);
    EXPECT_EQ(devices.pumps, 0);  // the test comes before any delivery

    // A clock that stands still keeps the wait delivering until it moves on.
    devices.step = 0;
    devices.onPump = [&] {
        if (devices.pumps == 50)
            devices.step = 0.01;
    };
    board.odota(0.004);
    // The reading right after the 50th delivery still shows the old time.
    EXPECT_EQ(devices.pumps, 51);
}

}  // namespace
}  // namespace pilvikit::display
