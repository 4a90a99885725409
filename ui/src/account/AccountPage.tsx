import { useRef, useState } from 'react';
import { useAuthStore } from '../community/authStore';
import { useGold } from '../community/goldAmount';
import { CoinIcon } from '../components/icons/frameIcons';
import { openGoldHistory } from './GoldHistoryDialog';
import { RuneBuilder } from './RuneBuilder';
import { RuneVault } from './RuneVault';
import './AccountPage.css';

type Tab = 'builder' | 'vault';

function GoldBadge() {
  const gold = useGold(useAuthStore((auth) => auth.user?.accountId));
  if (gold === null) return null;
  return (
    <button type="button" className="account__gold" onClick={() => void openGoldHistory()}>
      <CoinIcon size={16} />
      {gold.toLocaleString()}
    </button>
  );
}

// The signed-in player's gold, the rune builder and the rune vault. The route shows it to a signed-in
// player alone.
export function AccountPage() {
  const [tab, setTab] = useState<Tab>('builder');
  // Counts the changes the service made to the player's items and gold; the vault reads its lists anew.
  const [refreshCount, setRefreshCount] = useState(0);
  const [vaultNews, setVaultNews] = useState(false);
  // A creation can end after the player switched tabs.
  const shownTab = useRef(tab);
  shownTab.current = tab;

  function goldChanged() {
    void useAuthStore.getState().fetchGold();
    setRefreshCount((count) => count + 1);
  }

  function itemCreated() {
    goldChanged();
    if (shownTab.current !== 'vault') setVaultNews(true);
  }

  function show(next: Tab) {
    setTab(next);
    if (next === 'vault') setVaultNews(false);
  }

  const tabButton = (name: Tab, label: string, dot = false) => (
    <button
      type="button"
      role="tab"
      aria-selected={tab === name}
      className={tab === name ? 'account__tab account__tab--shown' : 'account__tab'}
      onClick={() => show(name)}
    >
      {label}
      {dot && <span className="account__dot" aria-label="New item" />}
    </button>
  );

  return (
    <section className="account page-background">
      <header className="account__header">
        <h1 className="account__title">My Account</h1>
        <GoldBadge />
      </header>
      <div className="account__tabs" role="tablist">
        {tabButton('builder', 'Rune Builder')}
        {tabButton('vault', 'Rune Vault', vaultNews)}
      </div>
      <div className="account__panel" role="tabpanel">
        {tab === 'builder' ? (
          <RuneBuilder onItemCreated={itemCreated} />
        ) : (
          <RuneVault refreshCount={refreshCount} onGoldChanged={goldChanged} />
        )}
      </div>
    </section>
  );
}
