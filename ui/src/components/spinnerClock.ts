// Turns the mounted spinners once every 0.8 s, from one clock.
//
// Drawing without a GPU, this WebKit repaints a running CSS animation in every frame whether or not
// its pixels change, and when two places change in one frame it repaints the rectangle around both:
// a spinner on the edition page's button and one in the sidebar's badge then repaint most of the
// window sixty times a second. So the spinners turn by script instead, and each frame turns one group
// of them, the groups in turn: a frame repaints one spinner's few pixels. The spinners of one group
// stand in one place (a button's base and its progress fill draw the same face), so they turn together.

export const turnMilliseconds = 800;

const groups = new Map<object, Set<HTMLElement>>();
let frameRequest = 0;
let lastTurned = -1;

export const angleAt = (now: number) => `rotate(${(((now % turnMilliseconds) / turnMilliseconds) * 360).toFixed(1)}deg)`;

function turnNextGroup(now: number) {
  const inTurn = [...groups.values()];
  if (inTurn.length === 0) {
    frameRequest = 0;
    return;
  }
  lastTurned = (lastTurned + 1) % inTurn.length;
  const transform = angleAt(now);
  for (const spinner of inTurn[lastTurned]!) spinner.style.transform = transform;
  frameRequest = requestAnimationFrame(turnNextGroup);
}

// Turns `spinner` with the others of `group` until the returned function is called.
export function keepTurning(spinner: HTMLElement, group: object = spinner): () => void {
  let members = groups.get(group);
  if (!members) groups.set(group, (members = new Set()));
  members.add(spinner);
  spinner.style.transform = angleAt(performance.now());
  if (!frameRequest) frameRequest = requestAnimationFrame(turnNextGroup);
  return () => {
    members.delete(spinner);
    if (members.size === 0) groups.delete(group);
  };
}
