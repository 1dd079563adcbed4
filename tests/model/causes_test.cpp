/*
 * Checks how repeated load messages are folded into a short list of causes, and how that list gets
 * filled. Causes go in by hand or through CollectCauses, which stands in for the dialog service
 * while it is in scope and hands the previous one back afterwards. The last test covers loaders
 * that fail, which are told once, counted and replaced by a default value.
 */
#include "model/causes.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace velkora;

TEST(Causes, EachCauseOnceInTheOrderFirstMetWithHowOften)
{
    Causes causes;
    for (int i = 0; i < 60; ++i)
        causes.Add("BMAP beep couldn't be found");
    // Trimming comes before comparing, so this text and the plain one added below count as the
    // same cause, hence "(2 times)".
    causes.Add("  Font menu_font couldn't be found\n");
    causes.Add("");
    causes.Add(" \n");
    // The single backslash comes out as a forward slash; a cause met once gets no count.
    causes.Add("File images\\PAN.LBM: format not supported");
    causes.Add("Font menu_font couldn't be found");
    EXPECT_EQ(causes.Folded(), (std::vector<std::string>{
                                   "BMAP beep couldn't be found (60 times)",
                                   "Font menu_font couldn't be found (2 times)",
                                   "File images/PAN.LBM: format not supported",
                               }));
    EXPECT_EQ(causes.Text(), "BMAP beep couldn't be found (60 times)\n"
                             "Font menu_font couldn't be found (2 times)\n"
                             "File images/PAN.LBM: format not supported");
    causes.Clear();
    EXPECT_TRUE(causes.Empty());
}

TEST(Causes, WhileCollectingMessagesBecomeCausesAndQuestionsStillGetAnswers)
{
    ScriptedDialogs boxes;
    boxes.yesNoAnswers = {false};
    Causes causes;
    {
        const CollectCauses collect(causes);
        dialogs().Message("Velkora", "BMAP beep couldn't be found", "Define it.");
        dialogs().Notice("Velkora", "The file is incomplete.");
        dialogs().Error("Out of range");
        // Collecting has no answer to give, so the question goes through to boxes, whose scripted
        // false comes back.
        EXPECT_FALSE(dialogs().AskYesNo("Velkora", "Read it again?"));
    }
    EXPECT_EQ(causes.Folded(),
              (std::vector<std::string>{"BMAP beep couldn't be found", "The file is incomplete.",
                                        "Out of range"}));
    ASSERT_EQ(boxes.requests.size(), 1u) << "only the question reached a box";
    EXPECT_EQ(boxes.requests[0].kind, "yesno");

    dialogs().Message("Velkora", "after");
    EXPECT_EQ(boxes.Count("message"), 1) << "the service in use before is back";
}

TEST(Causes, APictureThatFailsToLoadIsToldAndLeftOut)
{
    ScriptedDialogs boxes;
    // The count runs on across tests, so only the difference is compared.
    const int before = RefusedLoads();
    const auto thrown = LoadedOrTold<int>("Velkora", []() -> int {
        throw std::runtime_error("The bitmap a.bmp couldn't be read: Unable to read image data");
    });
    // A refusal already told (the decoder's own message) is not told again.
    const auto silent = LoadedOrTold<int>("Velkora", []() -> int {
        dialogs().Message("Velkora", "The TGA file is incomplete.");
        throw SilentAbort{};
    });
    EXPECT_EQ(thrown, 0);
    EXPECT_EQ(silent, 0);
    EXPECT_EQ(LoadedOrTold<int>("Velkora", [] { return 7; }), 7);
    EXPECT_EQ(RefusedLoads() - before, 2);
    // One message comes from the thrown text and one from the second loader itself; telling
    // SilentAbort as well would make three.
    ASSERT_EQ(boxes.Count("message"), 2);
    EXPECT_EQ(boxes.requests[0].text,
              "The bitmap a.bmp couldn't be read: Unable to read image data");
}
