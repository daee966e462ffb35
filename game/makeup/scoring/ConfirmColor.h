#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "framework/Singleton.h"

namespace blush {

class Button;

// The confirm of a face region and the decision after its scan. A confirm plays HeavyImpact,
// measures the region (PrintChange), turns the distance between the measured and the target
// colour into a whole-number accuracy 0..100 (black's score maps to 0, the exact target to 100),
// raises StartScan and hides the button. On EndScan: FailGame below 20; otherwise MediumImpact
// and either EndGameStart (after the last region, the camera going to the final station) or
// ChangeCharPosition with the next region, the button coming back 0.5 s later. The button is
// first shown 0.5 s after StartMakeUp and hidden on EndGameEnd.
class ConfirmColor final : public Singleton<ConfirmColor> {
public:
    static constexpr float kButtonDelay = 0.5f;
    static constexpr float kPassingAccuracy = 20.0f;

    // The last accuracy, a whole number 0..100.
    float AverageAccuracy() const { return _averageAccuracy; }
    void SetAverageAccuracy(float accuracy) { _averageAccuracy = accuracy; }
    // The index of the region the next confirm measures.
    int Cur() const { return cur; }
    Button* ConfirmButtonOf() const;

    // The confirm (bound to the button's click when this starts).
    void OnClick();
    // The accuracy of the measured colour against region `cur`'s target; advances `cur`, raises
    // StartScan and hides the button.
    void CalculateAccuracy();
    // The score of a measured colour against region `cur`'s target: 100 minus 100 times the mean
    // channel distance (alpha plays no part). Writes four diagnostic log lines.
    float CalculateAverage(const Color32& measured) const;

    // The accuracy 0..100 (not yet truncated) of `measured` against `target`: the score mapped
    // from [black's score, 100] onto [0, 100]; 0 when black already scores 100 (a black target).
    static float Accuracy(const Color32& measured, const Color& target);
    // The score of `measured` against `target`, in 32-bit floats; writes the four diagnostic lines.
    static float Score(const Color32& measured, const Color& target);

    void Awake() override;
    void Start() override;
    // "_color", "_bottomAccuracy" (kept for the scene, unused).
    void Reflect(Fields& fields) override;

private:
    Routine ButtonRoutine();
    void StartButtonRoutine();
    void SetButtonShown(bool shown);
    void Decide();

    Ref<Button> _button;
    int cur = 0;
    float _averageAccuracy = 0.0f;
    std::vector<Color> _color;
    std::vector<float> _bottomAccuracy;
};

}  // namespace blush
