import { NavLink } from 'react-router';
import { useAuthStore } from '../community/authStore';
import { usePlayerStats, type PlayerStats } from '../account/playerStats';
import { useGold } from '../community/goldAmount';
import { openSignIn } from '../community/signIn';
import { Button, ButtonColor } from '../components/Button';
import { Tooltip } from '../components/Tooltip';
import { CoinIcon, SignOutIcon, StarIcon } from '../components/icons/frameIcons';
import { sidebarEntryClass } from './SidebarEntry';
import { levelOf, levelTooltip, RING_RADIUS, RING_SIZE, RING_STROKE, ringDash, type Level } from './level';
import './UserBox.css';

const known = (value: number | null | undefined): value is number => typeof value === 'number';
const grouped = (value: number) => value.toLocaleString();

function LevelRing({ level }: { level: Level | null }) {
  const centre = RING_SIZE / 2;
  const { dasharray, dashoffset } = ringDash(level?.progress ?? 0);
  return (
    <svg className="user-box__ring" width={RING_SIZE} height={RING_SIZE} viewBox={`0 0 ${RING_SIZE} ${RING_SIZE}`}>
      <circle cx={centre} cy={centre} r={RING_RADIUS} className="user-box__ring-track" strokeWidth={RING_STROKE} />
      {/* Turned so the fill starts at the top and runs clockwise. */}
      <circle
        cx={centre}
        cy={centre}
        r={RING_RADIUS}
        className="user-box__ring-fill"
        strokeWidth={RING_STROKE}
        strokeDasharray={dasharray}
        strokeDashoffset={dashoffset}
        transform={`rotate(-90 ${centre} ${centre})`}
      />
    </svg>
  );
}

function Avatar({ username, exp }: { username: string; exp: number | null }) {
  const level = exp === null ? null : levelOf(exp);
  const avatar = (
    <span className="user-box__avatar" data-testid="avatar">
      <LevelRing level={level} />
      <span className="user-box__initial">{username.charAt(0).toUpperCase()}</span>
    </span>
  );
  if (exp === null) return avatar;
  return <Tooltip text={levelTooltip(exp)}>{avatar}</Tooltip>;
}

function Subtitle({ stats, gold }: { stats: PlayerStats | null; gold: number | null }) {
  const exp = stats?.exp;
  const points = stats?.achievementPoints;
  if (!known(exp) && !known(gold) && !known(points)) return <span className="user-box__subtitle">Signed in</span>;
  return (
    <span className="user-box__subtitle">
      {known(exp) && <span className="user-box__level">Level {levelOf(exp).level}</span>}
      {known(gold) && (
        <span className="user-box__stat user-box__stat--gold">
          <CoinIcon /> {grouped(gold)}
        </span>
      )}
      {known(points) && (
        <span className="user-box__stat">
          <StarIcon /> {grouped(points)}
        </span>
      )}
    </span>
  );
}

export function UserBox() {
  const user = useAuthStore((auth) => auth.user);
  const gold = useGold(user?.accountId);
  const logout = useAuthStore((auth) => auth.logout);
  const stats = usePlayerStats(user);

  if (!user) {
    return (
      <Button colour={ButtonColor.YELLOW} height={38} style={{ width: '100%' }} onClick={() => void openSignIn()}>
        Sign In
      </Button>
    );
  }
  return (
    <NavLink to="/account" className={sidebarEntryClass}>
      <Avatar username={user.username} exp={known(stats?.exp) ? stats.exp : null} />
      <span className="user-box__text">
        <span className="user-box__name">{user.username}</span>
        <Subtitle stats={stats} gold={gold} />
      </span>
      <Tooltip text="Sign out">
        {/* The click goes on to the link: signed out, the account page sends the player to the start page. */}
        <button type="button" className="user-box__sign-out" aria-label="Sign out" onClick={() => logout()}>
          <SignOutIcon />
        </button>
      </Tooltip>
    </NavLink>
  );
}
