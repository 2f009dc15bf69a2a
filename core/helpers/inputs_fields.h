// The fields of a pool's inputs for the period under way (FIFO inventory, current index,
// layer pricing index, LIFO and FIFO cost complements, cost FIFO): what each takes, what it
// refuses and with which words, and what it stands in for a value that gives nothing. Every
// road that takes a field asks here: Screen 3 typed and pasted, the LIFO inputs file reader
// (which the close and an unclose's archive go through), the batch workbook and the IPIC
// run's hand-over; the engine and Screen 3 price by the stand-ins below.
#pragma once

#include <functional>

#include "core/helpers/number_helpers.h"
#include "platform/basic/types.h"

namespace tw {

enum class InputsField { kFifo, kCurrentIndex, kLayerPricingIndex, kLifoCostComplement, kFifoCostComplement, kCostFifo };

// Where a value comes from. A value entered for the period under way (typed or pasted on
// Screen 3, a batch workbook's row, an IPIC run's hand-over) or one a LIFO inputs file holds.
// The two differ in three things only: a file's index of 0 is its "no index given" (read as
// 1), where an entered 0 is refused (kZeroIndexRule); a file writes 0 as a lone "." (its
// picture of 0, "-." for a negative value that rounds to it), where an entered "." is no
// number; and a file may hold a negative FIFO inventory (with its negative cost FIFO, and
// a negative cost FIFO only beside one), which the inputs of a closed period carry when
// that period was closed with one, so that unclosing and closing it again gives the same
// history; an entered FIFO inventory or cost FIFO is 0 or more.
enum class InputsRoad { kEntered, kFile };

// kNotKept: an index the rule takes, but the files it goes to would keep as none given
// (IndexKept). kPercentage: an index given as a percentage of 50% or more either way
// (IndexPercentageRule).
enum class InputsVerdict { kTaken, kNoNumber, kOutOfRange, kNoIndex, kNotKept, kPercentage };

struct InputsFieldReading {
  InputsVerdict verdict = InputsVerdict::kTaken;
  // The value the road keeps when taken: the number as written, an index given in percent
  // as 1 plus it ("2%" as 1.02), a cost FIFO in whole dollars (CostFifoInWholeDollars); an
  // empty entry is 0.
  Double value = 0;
  // When refused: what the field takes, the sentence each refusal ends with.
  String rule;
  bool Taken() const { return verdict == InputsVerdict::kTaken; }
};

// `text` as `field` coming by `road`: blanks, tabs and line ends around it, "$", thousands
// separators in groups of three, brackets for a negative, "%" after an index only; a lone
// "." (or "-.") is 0 on every road, as "0" is (IsPictureOfZero).
InputsFieldReading ReadInputsField(InputsField field, InputsRoad road, const String& text);
// Whether `trimmed` (a value without the blanks around it) is the inputs file's picture of 0:
// "." or "-.", which its writer writes for a FIFO of 0 under "#,###.###". Every road reads it
// as 0, so a figure the file holds is taken alike when typed, pasted or put in a workbook.
bool IsPictureOfZero(const String& trimmed);
// The number of an entry of a pool's input as the rule reads it: the picture of 0 as 0, any
// other text as ReadNumberEntry reads it. For a screen that judges an entered index by the
// index's own words (the history editors' index columns), so that it reads what the rule reads.
NumberEntry ReadInputsNumber(const String& text, bool percentAllowed);
// The same for a number already read (a number cell, a computed hand-over).
InputsFieldReading JudgeInputsField(InputsField field, InputsRoad road, Double value, bool percent = false);
// The same beside the FIFO inventory `fifo` of the pool the value is for (the line's, or the
// one the pool holds): a cost FIFO below 0 is taken only beside a FIFO inventory below 0
// (the inputs of a period closed with one), never beside a FIFO of 0 or more, whose FIFO
// cost complement it would make negative. Every other field reads as above.
InputsFieldReading ReadInputsField(InputsField field, InputsRoad road, const String& text, Double fifo);
InputsFieldReading JudgeInputsField(InputsField field, InputsRoad road, Double value, bool percent, Double fifo);

// The FIFO cost complement a cost FIFO `costFifo` gives a pool with the FIFO inventory `fifo`
// (the one over the other), judged by the FIFO cost complement's rule, which is one on every
// road: a cost FIFO is taken only where the complement it works out to is one that rule takes,
// whichever road gives it (typed or pasted on Screen 3, a FIFO inventory typed under a cost
// FIFO held constant, the LIFO inputs file's cost FIFO or its FIFO cost complement given in
// dollars). The reading's value is that complement. Beside a FIFO of 0 a cost FIFO works out
// to no complement: nothing is judged (taken, 0).
InputsFieldReading JudgeComplementOfCostFifo(Double costFifo, Double fifo);
// A FIFO cost complement as the refusals name it: to six decimals, or to nine where six would
// show a figure the rule takes (1.5000003 is not "1.500000").
String FifoCostComplementText(Double complement);

// An entry typed or pasted in `field`'s cell at `place` ("for pool 2 (PAINT), ..."), read
// once: why it is not taken ("" when it is), in the words every screen that takes the field
// as typed or pasted gives (an index also typed as a change in percent), and the reading.
struct EnteredInputsField {
  String problem;
  InputsFieldReading reading;
};
EnteredInputsField ReadEnteredInputsField(InputsField field, const String& entry, const String& place);
// Its problem alone.
String EnteredInputsFieldProblem(InputsField field, const String& entry, const String& place);

// The field as the messages name it ("LIFO cost complement").
String InputsFieldName(InputsField field);

// The cost FIFO as the LIFO inputs file holds it: whole dollars, a half away from 0. The
// file's writer rounds by it, and every road takes an entered or filed cost FIFO by it
// (ReadInputsField), so Screen 3 shows, the file saves and the close books one figure.
Double CostFifoInWholeDollars(Double costFifo);
// The FIFO cost complement a pool with the FIFO inventory `fifo` keeps for `complement`
// given: the one that gives its cost FIFO in whole dollars, as the inputs file will hold it
// (0 where that cost FIFO comes to under half a dollar, as the file then holds 0). Screen 3
// shows and prices by it, and the inputs file reader keeps a file's complement by it.
Double FifoCostComplementKept(Double complement, Double fifo);

// The LIFO cost complement as the files it goes to keep it: the inputs file writes it to
// eight decimals (kInputsFileRatioPicture), and the close stores that in the pool's history in single precision, which
// keeps nothing of kSmallestHistoryValue or less. 0 where either keeps it as 0 (one under
// 0.000000015 is written 0.00000001 or "0."), which a later read takes as none given; every
// road refuses an entered or filed complement above 0 that is kept so (ReadInputsField), so
// that no figure but the one entered stands for it.
Double LifoCostComplementKept(Double complement);

// The largest cost complement: the cost of the inventory over its retail value. An inputs
// file has always read a FIFO cost complement above it as the cost FIFO in dollars.
inline constexpr Double kLargestCostComplement = 1.5;

// What a retail pool's LIFO cost complement stands for in its figures: one of 0 (none
// given) for a pool with a FIFO inventory prices its layer at 0.5, as Screen 3 shows it; a
// negative one, which no road takes, counts the same. The one reading of Screen 3's
// calculation, the engine and the close (a new pool's base layer and a new layer alike).
inline constexpr Double kStandInCostComplement = 0.5;
Double LifoCostComplementAsGiven(Double complement, Double fifo);
// The LIFO cost complement a retail pool under custom layer prices (layer pricing method 4)
// takes for a period given none, when no custom tier figures give one: the latest one above
// 0 that its history stores, from period `last` back to its base period `base` (`stored`
// gives a period's, as the history keeps it, in single precision); 0 when none is above 0
// (the stand-in above then prices a new layer). It is taken as the period's inputs state it
// (CostComplementAsStated: the 0.528 a period stores is 0.528, not the 0.52799999713 of the
// Single widened), so that a complement of 0 prices the layer exactly as that figure does,
// typed, saved by Screen 3 or written back into the period's inputs by an unclose.
// The one look-back of the engine, Screen 3, the close, the reports of the period under way
// and the history editors.
Double LatestStoredLifoCostComplement(Integer last, Integer base, const std::function<Single(Integer)>& stored);
// The same for the FIFO cost complement of a new layer or a new pool's base period.
Double FifoCostComplementAsGiven(Double complement, Double fifo);

// What the FIFO inventory takes on an entered road: the words Screen 3 has always used.
extern const char* const kEnteredFifoRule;

}  // namespace tw
