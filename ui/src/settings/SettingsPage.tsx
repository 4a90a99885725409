import { setTrayNotificationsLabel } from '../platform/commands';
import { useToastSettings } from '../queue/toastSettingsStore';
import './settings.css';

// The toast switch, kept in step with the tray's Notifications item: a change here moves the item's
// check mark, and the item's own changes arrive through `notifications-toggled` into the same store.
function changeToasts(enabled: boolean) {
  useToastSettings.getState().setToastsEnabled(enabled);
  setTrayNotificationsLabel(enabled).catch((error) => console.error('Could not set the tray notifications item:', error));
}

function Switch({ checked, label, onChange }: { checked: boolean; label: string; onChange: (on: boolean) => void }) {
  return (
    <button
      type="button"
      role="switch"
      aria-checked={checked}
      aria-label={label}
      className={`switch${checked ? ' switch--on' : ''}`}
      onClick={() => onChange(!checked)}
    >
      <span className="switch__knob" />
    </button>
  );
}

export function SettingsPage() {
  const toastsEnabled = useToastSettings((settings) => settings.toastsEnabled);
  return (
    <div className="settings-page">
      <h1 className="settings-page__title">Settings</h1>
      <section className="settings-section">
        <h2 className="settings-section__title">Notifications</h2>
        <div className="settings-row">
          <div className="settings-row__text">
            <div className="settings-row__label">Toast Notifications</div>
            <div className="settings-row__description">
              Show pop-up alerts when downloads finish or updates are available (only while minimised to tray)
            </div>
          </div>
          <Switch checked={toastsEnabled} label="Toast Notifications" onChange={changeToasts} />
        </div>
      </section>
    </div>
  );
}
