# Sourced by scripts/screenshots.sh (it sets rumble, out, work and play()):
# the characters' looks and the wearables. The stand, a duel (map 2's last,
# against Devilon) and a four against four, on a landscape window and a phone
# held upright, with every character wearing the top hat, the round glasses
# and the red gloves (a copy of the content with those switched on, until a
# save can choose them); the atlas of every picture drawn from a model
# (portraits, wearables, the coin); and map 2's duels with their pictures.
python3 scripts/screenshots/worn_content.py "$work/worn" 2 0 0
python3 scripts/screenshots/picture_atlas.py "$work/atlas"
worn=(--content "$work/worn/content")
play looks-stand "${worn[@]}" --shot "6=$out/looks-stand.png"
play looks-stand-upright "${worn[@]}" --size 720x1280 --shot "6=$out/looks-stand-upright.png"
for shape in landscape portrait; do
  size=1280x720; suffix=
  [ "$shape" = portrait ] && size=720x1280 && suffix=-upright
  play "looks-duel$suffix" "${worn[@]}" --map 2 --level 9 --seed 1 --autopilot --fixed-frame --ads nofill \
    --size "$size" --shot "hit+0.1=$out/looks-duel$suffix.png"
  play "looks-crowd$suffix" "${worn[@]}" --map 0 --level 22 --seed 1 --autopilot --fixed-frame --ads nofill \
    --size "$size" --shot "hit+0.1=$out/looks-four-v-four$suffix.png"
done
play looks-pictures --content "$work/atlas/content" --shot "6=$out/looks-pictures.png"
save looks-duels uLevels0=4 uLevels1=4 uLevels2=3
play looks-duels --ads nofill --script scripts/screenshots/duels.txt \
  --shot "shown:Canvas/LevelsPanel+1=$out/looks-duel-pictures.png"
for f in looks-stand looks-stand-upright looks-duel looks-duel-upright looks-four-v-four looks-four-v-four-upright \
  looks-pictures looks-duel-pictures; do
  echo "screenshots: $out/$f.png"
done
