# The rewards, sourced by scripts/screenshots.sh (its `play`, `save`, `$out`),
# each on a landscape window and a phone held upright, with the game's clock
# set (--clock) so the gifts and timers show the same on every run:
#   - the daily gift on the fourth day of a streak: three days claimed, today's
#     tile marked, the rest locked; then its chest counting the coins up;
#   - the lucky wheel turning towards its prize;
#   - the notice of a rewarded ad that paid (the main menu's free coins).
clock="2027/01/04 10:00:00"
for shape in landscape portrait; do
  size=1280x720; suffix=
  [ "$shape" = portrait ] && size=720x1280 && suffix=-portrait
  "$rumble" prefs set lastReward 2 --prefs "$work/daily-$shape.db" >/dev/null
  "$rumble" prefs set lastRewardTime "2027/01/03 09:00:00" --text --prefs "$work/daily-$shape.db" >/dev/null
  play "daily-$shape" --size "$size" --ads nofill --clock "$clock" --fixed-frame \
    --script scripts/screenshots/rewards_daily.txt \
    --shot "shown:Canvas/DailyRewardBox+1=$out/daily-reward$suffix.png" \
    --shot "shown:Canvas/DailyRewardBox/Chest+0.45=$out/daily-reward-chest$suffix.png"
  play "wheel-$shape" --size "$size" --ads nofill --clock "$clock" --fixed-frame \
    --script scripts/screenshots/rewards_wheel.txt \
    --shot "shown:Canvas/SpinPanel+3=$out/lucky-wheel$suffix.png"
  play "notice-$shape" --size "$size" --ads fill --clock "$clock" --fixed-frame \
    --script scripts/screenshots/rewards_notice.txt \
    --shot "shown:Canvas/Notices/Reward+0.3=$out/reward-notice$suffix.png"
done
