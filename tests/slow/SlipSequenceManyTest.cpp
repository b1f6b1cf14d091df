// The slip storage's random sequences (slips/SlipSequence.h) by the thousand,
// from a first seed drawn anew each run.
#include <QRandomGenerator>

#include "slips/SlipSequence.h"

namespace {

class SlipSequencesMany : public slipstest::sequences::SlipSequences {};

TEST_F(SlipSequencesMany, ThousandsOfRandomEditSequencesStoreTheSlipAsShownAndNoLineTwice) {
    RunAll(4000, QRandomGenerator::global()->bounded(1, 1000000));
}

}  // namespace
