#pragma once

#include <QString>

// What became of one message sent to Tally, with the text the user is shown.
struct TallyPost
{
    enum class Result {
        Accepted, // Tally answered with no errors: "n Records Created m / Records Altered "
        Refused,  // Tally answered with errors: its line error
        Failed    // no usable answer, or the message could not be sent: "number / description"
    };

    Result result = Result::Failed;
    QString message;
    int number = 0; // a failure's number (TallyErrors, or Qt's for the network); 0 otherwise

    bool accepted() const { return result == Result::Accepted; }

    static TallyPost failed(int number, const QString &description);
};

// Numbers of the failures that are the export's own (network failures keep Qt's numbers).
namespace TallyErrors {
inline constexpr int FileNotWritable = 20601;
inline constexpr int NoAnswer = 20602;
inline constexpr int ReplyNotXml = 20603;
inline constexpr int ReplyWithoutCounters = 20604;
inline constexpr int BillNotFound = 20605;
inline constexpr int NotMarkedPosted = 20606;
inline constexpr int NotSent = 20607;
inline constexpr int AnswerTooLarge = 20608;
inline constexpr int Busy = 20609;            // another export of the company sends to Tally
inline constexpr int PostedMeanwhile = 20610; // another run posted the bill since it was listed
inline constexpr int NotXml = 20611;          // a message of ours that is not well-formed
} // namespace TallyErrors
