// A few of the slip storage's random sequences (SlipSequence.h), in the gate.
#include "SlipSequence.h"

namespace {

class SlipSequenceTest : public slipstest::sequences::SlipSequences {};

TEST_F(SlipSequenceTest, RandomEditsUnderLostRepliesStoreTheSlipAsShownAndNoLineTwice) {
    RunAll(60, 1);
}

}  // namespace
