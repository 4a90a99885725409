// Turns the mounted spinners once every 0.8 s, from one clock.
//
// Drawing without a GPU, this WebKit repaints a running CSS animation in every frame whether or not
// its pixels change, and when two places change in one frame it repaints the rectangle around both:
// a spinner on the edition page's button and one in the sidebar's badge then repaint most of the
// window sixty times a second. So the spinners turn by script instead, and each frame turns one group
// of them, the groups in turn: a frame repaints one spinner's few pixels. With many groups shown (a
// grid of pictures loading) a frame turns several, so that none waits more than a few frames.

const turnMilliseconds = 800;
const framesPerRound = 4;

const groups = new Map<object, Set<HTMLElement>>();
let running = false;
let lastTurned = -1;

export const angleAt = (now: number) => `rotate(${(((now % turnMilliseconds) / turnMilliseconds) * 360).toFixed(1)}deg)`;

function turnNextGroups(now: number) {
  const inTurn = [...groups.values()];
  if (inTurn.length === 0) {
    running = false;
    lastTurned = -1;
    return;
  }
  const transform = angleAt(now);
  for (let turned = 0; turned < Math.ceil(inTurn.length / framesPerRound); turned++) {
    lastTurned = (lastTurned + 1) % inTurn.length;
    for (const spinner of inTurn[lastTurned]!) spinner.style.transform = transform;
  }
  requestAnimationFrame(turnNextGroups);
}

// Turns `spinner` with the others of `group` until the returned function is called.
export function keepTurning(spinner: HTMLElement, group: object = spinner): () => void {
  let members = groups.get(group);
  if (!members) groups.set(group, (members = new Set()));
  members.add(spinner);
  spinner.style.transform = angleAt(performance.now());
  if (!running) {
    running = true;
    requestAnimationFrame(turnNextGroups);
  }
  return () => {
    members.delete(spinner);
    if (members.size === 0) groups.delete(group);
  };
}
